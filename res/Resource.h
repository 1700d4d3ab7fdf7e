// Resource numbers: dialogs, menu, strings, icon, bitmaps, controls and commands.
#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_TRACKMASON_DIALOG 102
#define IDD_POLYTOMONO_DIALOG 129
#define IDD_MONOTOPOLY_DIALOG 130
#define IDD_PROGRESS_DIALOG 131

// Strings.
#define IDS_ABOUTBOX 101

// Icon, bitmaps, menu.
#define IDR_MAINFRAME 128
#define IDB_LAMP_ON 132
#define IDB_LAMP_OFF 133
#define IDR_MAIN_MENU 134

// Controls of the main window (102).
#define IDC_TREE_DIRECTORY 1000
#define IDC_TAB_MODE 1001

// Controls of the Poly to Mono page (129).
#define IDC_LIST_FILE 1002
#define IDC_BUTTON_ALL 1015
#define IDC_BUTTON_ADD 1016
#define IDC_LIST_SOURCE 1019
#define IDC_CHECK_CH1 1025
#define IDC_CHECK_CH2 1026
#define IDC_CHECK_CH3 1027
#define IDC_CHECK_CH4 1028
#define IDC_CHECK_CH5 1029
#define IDC_CHECK_CH6 1030
#define IDC_CHECK_CH7 1031
#define IDC_CHECK_CH8 1032
#define IDC_BUTTON_REMOVE 1039
#define IDC_BUTTON_CLEAR 1050

// Controls of the Mono to Poly page (130).
#define IDC_RADIO_VDBWF1 1017
#define IDC_RADIO_VDBWF2 1018
#define IDC_LIST_TARGET 1024
#define IDC_LAMP_CH1 1041
#define IDC_LAMP_CH2 1042
#define IDC_LAMP_CH3 1043
#define IDC_LAMP_CH4 1044
#define IDC_LAMP_CH5 1045
#define IDC_LAMP_CH6 1046
#define IDC_LAMP_CH7 1047
#define IDC_LAMP_CH8 1048
#define IDC_STATIC_TARGET 1049
#define IDC_RADIO_VDBWF3 1051

// Controls that both pages have.
#define IDC_BUTTON_CONVERT 1020
#define IDC_BUTTON_SELECT 1035
#define IDC_EDIT_OUTFOLDER 1036

// Controls of the progress dialog (131).
#define IDC_BUTTON_CANCEL 1033
#define IDC_PROGRESS 1034
#define IDC_STATIC_STATUS1 1037
#define IDC_STATIC_STATUS2 1038

// Controls without a number of their own (group boxes, labels).
#define IDC_STATIC (-1)

// Menu commands of menu 134 and the system-menu entry.
#define ID_HELP_ABOUT 32771
#define ID_FILE_EXIT 32772
#define IDM_ABOUTBOX 0x0010
