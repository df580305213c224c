#include "yaml_key_order.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <tuple>

namespace kestrune::yaml {

namespace {

// What a key can be compared with: keys of one class only.
enum class KeyClass { Text, Number, Date, LocalTime, ZonedTime, None };

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal text (no sign, no underscores) as a double; infinite past the range.
double decimal(std::string_view text) {
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    (void)end;
    return value;
}

// A float's text as YAML 1.1 reads it: underscores dropped, base 60 where
// there are colons, ".inf" and ".nan" in any of their spellings.
double floatValue(std::string_view written) {
    std::string text;
    for (const char c : written)
        if (c != '_')
            text += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    double sign = 1;
    std::string_view rest = text;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        sign = rest[0] == '-' ? -1 : 1;
        rest.remove_prefix(1);
    }
    if (rest == ".inf")
        return sign * std::numeric_limits<double>::infinity();
    if (rest == ".nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (rest.find(':') == std::string_view::npos)
        return sign * decimal(rest);
    double value = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = rest.find(':', start);
        value = value * 60 + decimal(rest.substr(start, colon - start));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    return sign * value;
}

struct Number {
    bool integer = false;
    bool negative = false;
    std::string_view digits; // an integer's, without the sign
    double value = 0;        // NaN sorts after every other number
};

Number numberOf(const Value& key) {
    Number number;
    const std::string_view text = key.text();
    switch (key.kind()) {
    case ValueKind::Boolean:
        number.integer = true;
        number.digits = key.isTrue() ? "1" : "0";
        number.value = key.isTrue() ? 1 : 0;
        break;
    case ValueKind::Integer:
        number.integer = true;
        number.negative = text.starts_with('-');
        number.digits = std::string_view(text).substr(number.negative ? 1 : 0);
        number.value = (number.negative ? -1 : 1) * decimal(number.digits);
        break;
    default:
        number.value = floatValue(text);
        break;
    }
    return number;
}

// Integers exactly, whatever their length; a float with anything by value.
bool lessNumber(const Number& a, const Number& b) {
    if (a.integer && b.integer) {
        if (a.negative != b.negative)
            return a.negative;
        const auto magnitudeLess = [](std::string_view x, std::string_view y) {
            return x.size() != y.size() ? x.size() < y.size() : x < y;
        };
        return a.negative ? magnitudeLess(b.digits, a.digits) : magnitudeLess(a.digits, b.digits);
    }
    if (std::isnan(a.value) || std::isnan(b.value))
        return !std::isnan(a.value) && std::isnan(b.value);
    return a.value < b.value;
}

// A timestamp's fields, in the order it compares by; a zoned one with its
// time taken to UTC.
struct Time {
    KeyClass kind = KeyClass::Date;
    std::int64_t seconds = 0; // since 1970-01-01, or the date and time as written
    int microseconds = 0;
};

std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

Time timeOf(std::string_view text) {
    std::size_t at = 0;
    const auto number = [&] {
        int value = 0;
        while (at < text.size() && isDigit(text[at]))
            value = value * 10 + (text[at++] - '0');
        return value;
    };
    const auto skip = [&](auto which) {
        while (at < text.size() && which(text[at]))
            ++at;
    };
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    Time time;
    const int year = number();
    ++at; // '-'
    const int month = number();
    ++at;
    const int day = number();
    std::int64_t seconds =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400;
    time.seconds = seconds;
    if (at >= text.size())
        return time; // a date alone
    if (text[at] == 'T' || text[at] == 't')
        ++at;
    skip(blank);
    const int hour = number();
    ++at;
    const int minute = number();
    ++at;
    const int second = number();
    seconds += hour * 3600 + minute * 60 + second;
    if (at < text.size() && text[at] == '.') {
        ++at;
        int digits = 0;
        for (; at < text.size() && isDigit(text[at]); ++at)
            if (digits < 6) {
                time.microseconds = time.microseconds * 10 + (text[at] - '0');
                ++digits;
            }
        for (; digits < 6; ++digits)
            time.microseconds *= 10;
    }
    skip(blank);
    time.kind = KeyClass::LocalTime;
    if (at < text.size()) {
        time.kind = KeyClass::ZonedTime;
        if (text[at] != 'Z') {
            const int sign = text[at++] == '-' ? -1 : 1;
            const int hours = number();
            int minutes = 0;
            if (at < text.size() && text[at] == ':') {
                ++at;
                minutes = number();
            }
            seconds -= sign * (hours * 3600 + minutes * 60);
        }
    }
    time.seconds = seconds;
    return time;
}

KeyClass classOf(const Value& key) {
    switch (key.kind()) {
    case ValueKind::String:
        return KeyClass::Text;
    case ValueKind::Boolean:
    case ValueKind::Integer:
    case ValueKind::Float:
        return KeyClass::Number;
    case ValueKind::Timestamp:
        return timeOf(key.text()).kind;
    default:
        return KeyClass::None;
    }
}

} // namespace

std::vector<std::size_t> writtenKeyOrder(const Value& mapping) {
    const std::size_t count = mapping.entryCount();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (count < 2)
        return order;
    const KeyClass kind = classOf(mapping.key(0));
    for (std::size_t i = 1; i < count; ++i)
        if (classOf(mapping.key(i)) != kind)
            return order;
    switch (kind) {
    case KeyClass::Text:
        // UTF-8 byte order is code point order.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return mapping.key(a).text() < mapping.key(b).text();
        });
        break;
    case KeyClass::Number: {
        std::vector<Number> numbers;
        numbers.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            numbers.push_back(numberOf(mapping.key(i)));
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return lessNumber(numbers[a], numbers[b]);
        });
        break;
    }
    case KeyClass::Date:
    case KeyClass::LocalTime:
    case KeyClass::ZonedTime: {
        std::vector<Time> times;
        times.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            times.push_back(timeOf(mapping.key(i).text()));
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::tie(times[a].seconds, times[a].microseconds) <
                   std::tie(times[b].seconds, times[b].microseconds);
        });
        break;
    }
    case KeyClass::None:
        break;
    }
    return order;
}

} // namespace kestrune::yaml
