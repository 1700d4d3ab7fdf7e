// Converts sample counts into SMPTE timecode text.
#include "job/Timecode.h"

#include <cstdio>
#include <string>

namespace {

bool ParseUnsigned(std::string_view text, uint32_t* value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    *value = static_cast<uint32_t>(std::stoul(std::string(text)));
    return true;
}

// "29.97" and the like: the rates of 1001 pull-down are named by their rounded decimals.
bool ParseDecimal(std::string_view text, TimecodeRate* rate)
{
    const std::size_t dot = text.find('.');
    uint32_t whole = 0;
    uint32_t fraction = 0;
    const std::string_view fractionText = text.substr(dot + 1);
    if (!ParseUnsigned(text.substr(0, dot), &whole) || fractionText.size() > 3 ||
        !ParseUnsigned(fractionText, &fraction)) {
        return false;
    }
    uint32_t scale = 1;
    for (std::size_t k = 0; k < fractionText.size(); ++k) {
        scale *= 10;
    }
    if (fraction == 0) {
        rate->numerator = whole;
        rate->denominator = 1;
    } else {
        // 23.976, 29.97, 47.952, 59.94: the next whole rate slowed by 1000/1001.
        const uint32_t nominal = whole + 1;
        const double pulled = nominal * 1000.0 / 1001.0;
        const double written = whole + static_cast<double>(fraction) / scale;
        if (pulled - written > 0.01 || written - pulled > 0.01) {
            rate->numerator = whole * scale + fraction;
            rate->denominator = scale;
        } else {
            rate->numerator = nominal * 1000;
            rate->denominator = 1001;
        }
    }
    return true;
}

}  // namespace

bool ParseTimecodeRate(std::string_view rateText, std::string_view flagText, TimecodeRate* rate)
{
    TimecodeRate parsed;
    const std::size_t slash = rateText.find('/');
    bool ok = false;
    if (slash != std::string_view::npos) {
        ok = ParseUnsigned(rateText.substr(0, slash), &parsed.numerator) &&
             ParseUnsigned(rateText.substr(slash + 1), &parsed.denominator);
    } else if (rateText.find('.') != std::string_view::npos) {
        ok = ParseDecimal(rateText, &parsed);
    } else {
        ok = ParseUnsigned(rateText, &parsed.numerator);
        parsed.denominator = 1;
    }
    if (!ok || parsed.numerator == 0 || parsed.denominator == 0 || parsed.numerator / parsed.denominator > 1000) {
        return false;
    }
    parsed.dropFrame = flagText == "DF";
    *rate = parsed;
    return true;
}

bool IsDropFrame(const TimecodeRate& rate)
{
    if (!rate.dropFrame || rate.denominator != 1001) {
        return false;
    }
    const uint64_t nominal = (uint64_t{rate.numerator} + rate.denominator - 1) / rate.denominator;
    return nominal % 30 == 0;
}

std::string FormatTimecode(uint64_t samplesSinceMidnight, uint32_t sampleRate, const TimecodeRate& rate)
{
    if (sampleRate == 0 || rate.denominator == 0 || rate.numerator == 0) {
        return "";
    }
    // The frame that holds the sample: samples × frames per second ÷ samples per second, taken
    // in whole seconds and the rest so that the product stays within 64 bits.
    const uint64_t seconds = samplesSinceMidnight / sampleRate;
    const uint64_t restSamples = samplesSinceMidnight % sampleRate;
    uint64_t frames = (seconds * rate.numerator + restSamples * rate.numerator / sampleRate) / rate.denominator;
    const uint64_t nominal = (uint64_t{rate.numerator} + rate.denominator - 1) / rate.denominator;
    // Drop frame (29.97 and 59.94) leaves out the first 2 (or 4) frame numbers of every minute
    // but each tenth, so that the numbers keep pace with the clock.
    if (IsDropFrame(rate)) {
        const uint64_t dropped = nominal / 15;
        const uint64_t perTenMinutes = nominal * 600 - dropped * 9;
        const uint64_t perMinute = nominal * 60 - dropped;
        const uint64_t tens = frames / perTenMinutes;
        const uint64_t rest = frames % perTenMinutes;
        frames += dropped * 9 * tens + (rest > dropped ? dropped * ((rest - dropped) / perMinute) : 0);
    }
    const uint64_t totalSeconds = frames / nominal;
    char text[32];
    // Drop-frame numbers are written with ';' before the frames, so a reader knows how they count.
    std::snprintf(text, sizeof text, IsDropFrame(rate) ? "%02u:%02u:%02u;%02u" : "%02u:%02u:%02u:%02u",
                  static_cast<unsigned>(totalSeconds / 3600 % 24), static_cast<unsigned>(totalSeconds / 60 % 60),
                  static_cast<unsigned>(totalSeconds % 60), static_cast<unsigned>(frames % nominal));
    return text;
}
