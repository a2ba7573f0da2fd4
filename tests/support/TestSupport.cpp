/*
 * Supports tests with a glog sink that records messages for as long as it exists, a guard that
 * swaps the global C++ locale for its own lifetime, and a maker of locales with chosen number
 * punctuation. The sink's records are shared by the threads that log and the test that reads them,
 * so each access holds the same mutex and readers get copies. Nested guards must end in reverse
 * order, since each puts back the locale it found.
 */
#include "support/TestSupport.h"

namespace testsupport {

LogCapture::LogCapture()
{
    google::AddLogSink(this);
}

LogCapture::~LogCapture()
{
    google::RemoveLogSink(this);
}

void LogCapture::send(google::LogSeverity severity, const char*, const char*, int, const google::LogMessageTime&,
                      const char* message, std::size_t messageLength)
{
    std::lock_guard lock(mutex_);
    // glog gives the message's length and does not promise a terminating null, so the length
    // decides what is copied.
    records_.push_back({severity, std::string(message, messageLength)});
}

std::vector<LogRecord> LogCapture::Records() const
{
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<std::string> LogCapture::Messages(google::LogSeverity severity) const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> messages;
    for (const auto& record : records_)
        if (record.severity == severity)
            messages.push_back(record.message);
    return messages;
}

void LogCapture::Clear()
{
    std::lock_guard lock(mutex_);
    records_.clear();
}

// std::locale::global returns the locale it replaces, so saving the old one and installing the new
// one is a single step.
GlobalLocaleGuard::GlobalLocaleGuard(const std::locale& locale) : previous_(std::locale::global(locale)) {}

GlobalLocaleGuard::~GlobalLocaleGuard()
{
    std::locale::global(previous_);
}

namespace {

class CustomNumpunct : public std::numpunct<char> {
public:
    CustomNumpunct(char decimalPoint, char thousandsSeparator, std::string grouping)
        : decimalPoint_(decimalPoint), thousandsSeparator_(thousandsSeparator), grouping_(std::move(grouping))
    {
    }

protected:
    char do_decimal_point() const override { return decimalPoint_; }
    char do_thousands_sep() const override { return thousandsSeparator_; }
    std::string do_grouping() const override { return grouping_; }

private:
    char decimalPoint_;
    char thousandsSeparator_;
    std::string grouping_;
};

} // namespace

std::locale NumpunctLocale(char decimalPoint, char thousandsSeparator, std::string grouping)
{
    // The locale owns the facet through its reference count and deletes it with its last user,
    // hence the bare new.
    return std::locale(std::locale::classic(), new CustomNumpunct(decimalPoint, thousandsSeparator, std::move(grouping)));
}

} // namespace testsupport
