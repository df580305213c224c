#include "big_integer.h"

#include <cstdint>
#include <vector>

namespace kestrune {

namespace {

// Little-endian limbs of nine decimal digits each.
class Decimal {
public:
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t value = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(value % kBase);
            carry = value / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    std::string text() const {
        std::size_t top = limbs_.size();
        while (top > 0 && limbs_[top - 1] == 0)
            --top;
        if (top == 0)
            return "0";
        std::string out = std::to_string(limbs_[top - 1]);
        for (std::size_t i = top - 1; i-- > 0;) {
            const std::string limb = std::to_string(limbs_[i]);
            out.append(9 - limb.size(), '0');
            out += limb;
        }
        return out;
    }

private:
    static constexpr std::uint64_t kBase = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

unsigned digitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return static_cast<unsigned>(c - 'A' + 10);
}

// Feeds digits in chunks whose combined factor still fits in 32 bits.
void feed(Decimal& number, std::string_view digits, unsigned base) {
    std::uint32_t chunk = 0;
    std::uint32_t factor = 1;
    for (const char c : digits) {
        chunk = chunk * base + digitValue(c);
        factor *= base;
        if (factor > (1u << 24)) {
            number.multiplyAdd(factor, chunk);
            chunk = 0;
            factor = 1;
        }
    }
    if (factor > 1)
        number.multiplyAdd(factor, chunk);
}

} // namespace

std::string decimalFromBase(std::string_view digits, unsigned base) {
    Decimal number;
    feed(number, digits, base);
    return number.text();
}

std::string decimalFromSexagesimal(std::string_view parts) {
    Decimal number;
    const std::size_t colon = parts.find(':');
    feed(number, parts.substr(0, colon), 10);
    std::size_t start = colon;
    while (start != std::string_view::npos) {
        const std::size_t next = parts.find(':', start + 1);
        const std::string_view part = parts.substr(start + 1, next - start - 1);
        std::uint32_t value = 0;
        for (const char c : part)
            value = value * 10 + digitValue(c);
        number.multiplyAdd(60, value);
        start = next;
    }
    return number.text();
}

} // namespace kestrune
