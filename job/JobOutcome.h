// How a window-free job ended, and the callbacks through which it asks and reports.
#pragma once

#include <functional>
#include <string>

enum class JobResult { Completed, Cancelled, Refused, Failed };

struct JobOutcome {
    JobResult result = JobResult::Completed;
    std::string message;  // the failure's text (Failed) or empty
};

// Buttons of a question box, and the answer.
enum class Answer { Ok, Cancel };

// The overwrite question: text as the user sees it; returns the answer.
using QuestionCallback = std::function<Answer(const std::string& text)>;

// Error messages and warnings that the job reports (the text names the file and the reason).
using ReportCallback = std::function<void(const std::string& text)>;
