#include "yaml11_resolver.h"

#include "ascii_case.h"
#include "big_integer.h"

#include <array>

namespace kestrune::yaml {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isOctal(char c) {
    return c >= '0' && c <= '7';
}
bool isBinary(char c) {
    return c == '0' || c == '1';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A small cursor over the text for the hand-written matchers below; each
// matcher mirrors one alternative of the type repository's expressions.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ == text_.size(); }
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    bool take(char c) {
        if (peek() != c || atEnd())
            return false;
        ++pos_;
        return true;
    }
    template <class Pred> std::size_t takeWhile(Pred pred) {
        const std::size_t start = pos_;
        while (!atEnd() && pred(text_[pos_]))
            ++pos_;
        return pos_ - start;
    }
    template <class Pred> bool takeOne(Pred pred) {
        if (atEnd() || !pred(text_[pos_]))
            return false;
        ++pos_;
        return true;
    }
    void takeSign() {
        if (peek() == '-' || peek() == '+')
            ++pos_;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool isDigitOrUnderscore(char c) {
    return isDigit(c) || c == '_';
}

// (?::[0-5]?[0-9])+ : one or more base-60 parts. A part is one digit, or
// two whose first is 0 to 5; the part must end at ':' or where `next` allows.
bool takeSexagesimalParts(Cursor& cursor) {
    std::size_t parts = 0;
    while (cursor.peek() == ':') {
        cursor.take(':');
        const char first = cursor.peek();
        if (!isDigit(first))
            return false;
        cursor.takeOne(isDigit);
        if (first <= '5' && isDigit(cursor.peek()))
            cursor.takeOne(isDigit);
        ++parts;
    }
    return parts > 0;
}

// (?:[eE][-+][0-9]+)?
bool takeOptionalExponent(Cursor& cursor) {
    if (cursor.peek() != 'e' && cursor.peek() != 'E')
        return true;
    cursor.takeOne([](char) { return true; });
    if (cursor.peek() != '-' && cursor.peek() != '+')
        return false;
    cursor.takeSign();
    return cursor.takeWhile(isDigit) > 0;
}

bool matchesBool(std::string_view text) {
    // By length: most keys and words are none of these, and are told so at once.
    switch (text.size()) {
    case 2:
        return text == "no" || text == "No" || text == "NO" || text == "on" || text == "On" ||
               text == "ON";
    case 3:
        return text == "yes" || text == "Yes" || text == "YES" || text == "off" || text == "Off" ||
               text == "OFF";
    case 4:
        return text == "true" || text == "True" || text == "TRUE";
    case 5:
        return text == "false" || text == "False" || text == "FALSE";
    default:
        return false;
    }
}

bool matchesNull(std::string_view text) {
    return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

bool matchesInt(std::string_view text) {
    {
        Cursor c(text); // [-+]?0b[0-1_]+
        c.takeSign();
        if (c.take('0') && c.take('b') &&
            c.takeWhile([](char x) { return isBinary(x) || x == '_'; }) && c.atEnd())
            return true;
    }
    {
        Cursor c(text); // [-+]?0[0-7_]+
        c.takeSign();
        if (c.take('0') && c.takeWhile([](char x) { return isOctal(x) || x == '_'; }) && c.atEnd())
            return true;
    }
    {
        Cursor c(text); // [-+]?(?:0|[1-9][0-9_]*)
        c.takeSign();
        if (c.take('0')) {
            if (c.atEnd())
                return true;
        } else if (c.takeOne([](char x) { return x >= '1' && x <= '9'; })) {
            c.takeWhile(isDigitOrUnderscore);
            if (c.atEnd())
                return true;
        }
    }
    {
        Cursor c(text); // [-+]?0x[0-9a-fA-F_]+
        c.takeSign();
        if (c.take('0') && c.take('x') &&
            c.takeWhile([](char x) { return isHex(x) || x == '_'; }) && c.atEnd())
            return true;
    }
    {
        Cursor c(text); // [-+]?[1-9][0-9_]*(?::[0-5]?[0-9])+
        c.takeSign();
        if (c.takeOne([](char x) { return x >= '1' && x <= '9'; })) {
            c.takeWhile(isDigitOrUnderscore);
            if (takeSexagesimalParts(c) && c.atEnd())
                return true;
        }
    }
    return false;
}

bool matchesFloat(std::string_view text) {
    {
        Cursor c(text); // [-+]?(?:[0-9][0-9_]*)\.[0-9_]*(?:[eE][-+][0-9]+)?
        c.takeSign();
        if (c.takeOne(isDigit)) {
            c.takeWhile(isDigitOrUnderscore);
            if (c.take('.')) {
                c.takeWhile(isDigitOrUnderscore);
                if (takeOptionalExponent(c) && c.atEnd())
                    return true;
            }
        }
    }
    {
        Cursor c(text); // \.[0-9][0-9_]*(?:[eE][-+][0-9]+)?
        if (c.take('.') && c.takeOne(isDigit)) {
            c.takeWhile(isDigitOrUnderscore);
            if (takeOptionalExponent(c) && c.atEnd())
                return true;
        }
    }
    {
        Cursor c(text); // [-+]?[0-9][0-9_]*(?::[0-5]?[0-9])+\.[0-9_]*
        c.takeSign();
        if (c.takeOne(isDigit)) {
            c.takeWhile(isDigitOrUnderscore);
            if (takeSexagesimalParts(c) && c.take('.')) {
                c.takeWhile(isDigitOrUnderscore);
                if (c.atEnd())
                    return true;
            }
        }
    }
    std::string_view rest = text;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+'))
        rest.remove_prefix(1);
    if (rest == ".inf" || rest == ".Inf" || rest == ".INF")
        return true;
    return text == ".nan" || text == ".NaN" || text == ".NAN";
}

// Matches the timestamp form and splits it into its fields.
struct TimestampFields {
    int year = 0, month = 0, day = 0;
    bool hasTime = false;
    int hour = 0, minute = 0, second = 0;
    bool hasOffset = false;
    int offsetHours = 0, offsetMinutes = 0;
};

bool parseTimestamp(std::string_view text, TimestampFields& fields) {
    Cursor c(text);
    const auto number = [&](std::size_t minDigits, std::size_t maxDigits, int& out) {
        std::size_t count = 0;
        out = 0;
        while (count < maxDigits && isDigit(c.peek())) {
            out = out * 10 + (c.peek() - '0');
            c.takeOne(isDigit);
            ++count;
        }
        return count >= minDigits;
    };
    if (!number(4, 4, fields.year) || !c.take('-'))
        return false;
    // The date-only form takes exactly two digits for month and day.
    Cursor dateStart = c;
    int month = 0, day = 0;
    if (number(2, 2, month) && c.take('-') && number(2, 2, day) && c.atEnd()) {
        fields.month = month;
        fields.day = day;
        return true;
    }
    c = dateStart;
    if (!number(1, 2, fields.month) || !c.take('-') || !number(1, 2, fields.day))
        return false;
    if (!c.take('T') && !c.take('t') &&
        c.takeWhile([](char x) { return x == ' ' || x == '\t'; }) == 0)
        return false;
    fields.hasTime = true;
    if (!number(1, 2, fields.hour) || !c.take(':') || !number(2, 2, fields.minute) ||
        !c.take(':') || !number(2, 2, fields.second))
        return false;
    if (c.take('.'))
        c.takeWhile(isDigit);
    c.takeWhile([](char x) { return x == ' ' || x == '\t'; });
    if (c.atEnd())
        return text.back() != ' ' && text.back() != '\t';
    if (c.take('Z'))
        return c.atEnd();
    const char sign = c.peek();
    if (sign != '-' && sign != '+')
        return false;
    c.takeSign();
    fields.hasOffset = true;
    if (!number(1, 2, fields.offsetHours))
        return false;
    if (c.take(':') && !number(2, 2, fields.offsetMinutes))
        return false;
    return c.atEnd();
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

Expected<std::string, std::string> buildTimestamp(std::string_view text) {
    TimestampFields f;
    if (!parseTimestamp(text, f))
        return Failure{std::string("not a timestamp")};
    static constexpr std::array<int, 12> monthDays = {31, 28, 31, 30, 31, 30,
                                                      31, 31, 30, 31, 30, 31};
    if (f.year < 1)
        return Failure{std::string("year 0 is out of range")};
    if (f.month < 1 || f.month > 12)
        return Failure{std::string("month must be in 1..12")};
    const int days = monthDays[static_cast<std::size_t>(f.month - 1)] +
                     (f.month == 2 && isLeapYear(f.year) ? 1 : 0);
    if (f.day < 1 || f.day > days)
        return Failure{std::string("day is out of range for month")};
    if (f.hasTime) {
        if (f.hour > 23)
            return Failure{std::string("hour must be in 0..23")};
        if (f.minute > 59)
            return Failure{std::string("minute must be in 0..59")};
        if (f.second > 59)
            return Failure{std::string("second must be in 0..59")};
    }
    if (f.hasOffset && f.offsetHours * 60 + f.offsetMinutes >= 24 * 60)
        return Failure{std::string("time zone offset must be less than 24 hours")};
    return std::string(text);
}

Expected<std::string, std::string> buildInteger(std::string_view text) {
    if (!matchesInt(text))
        return Failure{std::string("not an integer")};
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::string digits;
    digits.reserve(text.size());
    for (const char c : text)
        if (c != '_')
            digits += c;

    std::string magnitude;
    if (digits == "0") {
        magnitude = "0";
    } else if (digits.starts_with("0b") || digits.starts_with("0x")) {
        const unsigned base = digits[1] == 'b' ? 2 : 16;
        const std::string_view body = std::string_view(digits).substr(2);
        if (body.empty())
            return Failure{std::string("no digits after the base prefix")};
        if (body.size() > kMaxConvertedIntegerDigits)
            return Failure{std::string("too many digits")};
        magnitude = decimalFromBase(body, base);
    } else if (digits[0] == '0') {
        if (digits.size() > kMaxConvertedIntegerDigits)
            return Failure{std::string("too many digits")};
        magnitude = decimalFromBase(digits, 8);
    } else if (digits.find(':') != std::string::npos) {
        if (digits.size() > kMaxConvertedIntegerDigits)
            return Failure{std::string("too many digits")};
        magnitude = decimalFromSexagesimal(digits);
    } else {
        magnitude = std::move(digits); // the form has no leading zeros
    }
    if (negative && magnitude != "0")
        magnitude.insert(magnitude.begin(), '-');
    return magnitude;
}

// An explicitly tagged float accepts the implicit forms, integers, and an
// exponent without sign.
bool acceptsAsFloat(std::string_view text) {
    if (matchesFloat(text) || matchesInt(text))
        return true;
    Cursor c(text);
    c.takeSign();
    const std::size_t whole = c.takeWhile(isDigitOrUnderscore);
    std::size_t fraction = 0;
    if (c.take('.'))
        fraction = c.takeWhile(isDigitOrUnderscore);
    if (whole + fraction == 0 || (c.peek() != 'e' && c.peek() != 'E'))
        return false;
    c.takeOne([](char) { return true; });
    c.takeSign();
    return c.takeWhile(isDigit) > 0 && c.atEnd();
}

} // namespace

ScalarType resolvePlain(std::string_view text) {
    if (text.empty())
        return ScalarType::Null;
    // Dispatch on the first character, as the expressions' first characters allow.
    switch (text[0]) {
    case 'y':
    case 'Y':
    case 'n':
    case 'N':
    case 't':
    case 'T':
    case 'f':
    case 'F':
    case 'o':
    case 'O':
        if (text.size() > 5) // longer than any boolean or null
            return ScalarType::String;
        if (matchesBool(text))
            return ScalarType::Boolean;
        if (matchesNull(text))
            return ScalarType::Null;
        return ScalarType::String;
    case '~':
        return text.size() == 1 ? ScalarType::Null : ScalarType::String;
    case '<':
        return text == "<<" ? ScalarType::Merge : ScalarType::String;
    case '=':
        return text.size() == 1 ? ScalarType::Value : ScalarType::String;
    case '-':
    case '+':
    case '.':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
        // Every float form has a dot and no integer form has one.
        if (text.find('.') != std::string_view::npos) {
            if (matchesFloat(text))
                return ScalarType::Float;
        } else if (matchesInt(text)) {
            return ScalarType::Integer;
        }
        TimestampFields fields;
        if (isDigit(text[0]) && parseTimestamp(text, fields))
            return ScalarType::Timestamp;
        return ScalarType::String;
    }
    default:
        return ScalarType::String;
    }
}

Expected<std::string, std::string> buildScalar(ScalarType type, std::string_view text) {
    switch (type) {
    case ScalarType::String:
        return std::string(text);
    case ScalarType::Null:
        return std::string();
    case ScalarType::Boolean: {
        const std::string lower = asciiLowered(text);
        if (lower == "true" || lower == "yes" || lower == "on")
            return std::string("true");
        if (lower == "false" || lower == "no" || lower == "off")
            return std::string("false");
        return Failure{std::string("not a boolean")};
    }
    case ScalarType::Integer:
        return buildInteger(text);
    case ScalarType::Float:
        if (!acceptsAsFloat(text)) {
            const std::string lower = asciiLowered(text);
            const std::string_view unsigned_ =
                !lower.empty() && (lower[0] == '-' || lower[0] == '+')
                    ? std::string_view(lower).substr(1)
                    : std::string_view(lower);
            if (unsigned_ != ".inf" && lower != ".nan")
                return Failure{std::string("not a float")};
        }
        return std::string(text);
    case ScalarType::Timestamp:
        return buildTimestamp(text);
    case ScalarType::Merge:
        return Failure{std::string("the merge key \"<<\" is only allowed as a mapping key")};
    case ScalarType::Value:
        return Failure{std::string("the value key \"=\" is only allowed as a mapping key")};
    }
    return Failure{std::string("unknown type")};
}

std::optional<std::string_view> plainCanonicalText(ScalarType type, std::string_view text) {
    switch (type) {
    case ScalarType::Null:
        return std::string_view();
    case ScalarType::Float:
        return text;
    case ScalarType::Boolean: {
        // yes, true, on (any case the forms allow) against no, false, off.
        const char first = static_cast<char>(text[0] | 0x20);
        const bool truth =
            first == 'y' || first == 't' || (first == 'o' && (text[1] | 0x20) == 'n');
        return truth ? std::string_view("true") : std::string_view("false");
    }
    case ScalarType::Integer: {
        // Decimal digits without a leading zero, underscore or "+", and not
        // "-0": the digits are the value's own.
        const std::string_view digits = text[0] == '-' ? text.substr(1) : text;
        if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || text[0] == '-')))
            return std::nullopt;
        for (const char c : digits)
            if (!isDigit(c))
                return std::nullopt;
        return text;
    }
    default:
        return std::nullopt;
    }
}

} // namespace kestrune::yaml
