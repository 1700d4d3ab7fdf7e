// Forked children for the fault tests, and the pipe format of their reports.
#include "tests/faults/ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "tests/faults/Mounts.h"

namespace faulttest {

namespace {

// Length-prefixed fields, written by the child and read back in the same order.
class Wire {
public:
    // Eight raw bytes in the machine's own byte order. That is enough here because a forked child
    // and its parent are the same program.
    void PutNumber(uint64_t value) { m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value); }
    // The size goes first, so a text may hold any byte, including zero. "ab" takes ten bytes:
    // eight for the size 2, then the two characters.
    void PutText(const std::string& text)
    {
        PutNumber(text.size());
        m_bytes += text;
    }
    // Same layout as a text, which is why Decode can read file contents with Text().
    void PutBytes(const std::vector<uint8_t>& bytes) { PutText(std::string(bytes.begin(), bytes.end())); }
    void PutTexts(const std::vector<std::string>& texts)
    {
        PutNumber(texts.size());
        for (const std::string& text : texts) {
            PutText(text);
        }
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Walks the bytes in the order Wire wrote them. Failure is sticky: once m_ok is false it stays
// false, so Decode can read a whole run of fields and ask Ok() at the end.
class WireReader {
public:
    explicit WireReader(std::string bytes) : m_bytes(std::move(bytes)) {}
    bool Ok() const { return m_ok; }
    uint64_t Number()
    {
        uint64_t value = 0;
        // With fewer than eight bytes left nothing is consumed and 0 comes back, so a caller has
        // to look at Ok() to tell this from a stored 0.
        if (m_at + sizeof value > m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        std::memcpy(&value, m_bytes.data() + m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    std::string Text()
    {
        const uint64_t size = Number();
        // A prefix of 5 with only 3 bytes behind it fails here. After a failure each later text is
        // empty too, even if bytes remain.
        if (!m_ok || m_at + size > m_bytes.size()) {
            m_ok = false;
            return {};
        }
        std::string text = m_bytes.substr(m_at, size);
        m_at += size;
        return text;
    }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts(Number());
        for (std::string& text : texts) {
            text = Text();
        }
        return texts;
    }

private:
    std::string m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// The field order is the format: Decode must read the same fields in the same order, so a field
// added here has to be added there at the same place.
std::string Encode(const ChildReport& report)
{
    Wire wire;
    wire.PutText(report.skipped);
    wire.PutNumber(static_cast<uint64_t>(report.run.outcome.result));
    wire.PutText(report.run.outcome.message);
    wire.PutTexts(report.run.reports);
    wire.PutTexts(report.run.questions);
    wire.PutNumber(report.tree.size());
    for (const auto& [name, bytes] : report.tree) {
        wire.PutText(name);
        wire.PutBytes(bytes);
    }
    return wire.Bytes();
}

// Returns false when the bytes end early; report then holds whatever was read up to that point,
// with the other fields empty or zero.
bool Decode(std::string bytes, ChildReport* report)
{
    WireReader reader(std::move(bytes));
    report->skipped = reader.Text();
    report->run.outcome.result = static_cast<JobResult>(reader.Number());
    report->run.outcome.message = reader.Text();
    report->run.reports = reader.Texts();
    report->run.questions = reader.Texts();
    const uint64_t entries = reader.Number();
    // Asking Ok() on each pass ends the loop at the first cut entry instead of running on to the
    // announced count.
    for (uint64_t i = 0; i < entries && reader.Ok(); ++i) {
        std::string name = reader.Text();
        const std::string content = reader.Text();
        report->tree[name] = std::vector<uint8_t>(content.begin(), content.end());
    }
    return reader.Ok();
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A pipe may take only part of a long report, so the next round continues from done.
        const ssize_t stored = write(fd, bytes.data() + done, bytes.size() - done);
        if (stored < 0 && errno == EINTR) {
            continue;
        }
        if (stored <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(stored);
    }
    return true;
}

}  // namespace

// Sets error only on failure and never clears it, so the caller passes in an empty string.
ChildReport RunInChild(const std::function<ChildReport()>& body, std::string* error)
{
    int ends[2];
    if (pipe(ends) != 0) {
        *error = "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child < 0) {
        *error = "no fork";
        return {};
    }
    if (child == 0) {
        // The child only writes, so it drops its copy of the read end.
        close(ends[0]);
        const bool sent = WriteAll(ends[1], Encode(body()));
        // Code 3 tells the parent that the report did not get through; the parent accepts no code
        // but 0.
        _exit(sent ? 0 : 3);
    }
    // The parent must drop its own write end before reading. While it stays open, read never
    // reports the end of the data and the loop below would wait forever.
    close(ends[1]);
    std::string bytes;
    char block[65536];
    for (;;) {
        // Reading comes before waitpid, since a child whose report overfills the pipe blocks in
        // write until someone drains it; waiting first would leave both stuck.
        const ssize_t got = read(ends[0], block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        bytes.append(block, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ChildReport report;
    // The message carries the raw wait status, not the exit code: on Linux, exit code 3 shows as
    // 768 and a kill by signal 9 as 9.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "the child ended with status " + std::to_string(status);
    } else if (!Decode(std::move(bytes), &report)) {
        *error = "the child's report was cut short";
    }
    return report;
}

ChildReport RunWithReadOnlyFolder(const std::string& folder, const std::string& treeFolder,
                                  const std::function<JobRun()>& job)
{
    std::string error;
    ChildReport report = RunInChild(
        [&]() {
            ChildReport child;
            // The private mounts must exist before the read-only bind is made in them. If either
            // step fails, the job does not run, and run and tree stay at their defaults.
            if (EnterPrivateMounts(&child.skipped) && BindReadOnly(folder, &child.skipped)) {
                child.run = job();
                // Taken inside the child, while its mounts are still in place.
                child.tree = TreeOf(treeFolder);
            }
            return child;
        },
        &error);
    EXPECT_EQ(error, "");
    return report;
}

// A body that returns reaches _exit(0) and so gives -1, the same value as a failed fork.
int RunUntilKilled(const std::function<void()>& body)
{
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

void LimitFileSize(uint64_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are lowered together, so an unprivileged process cannot raise them
    // again; call this only in a child that is meant to end with the limit on.
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace faulttest
