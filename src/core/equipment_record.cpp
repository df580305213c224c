#include "equipment_record.h"

#include "key_tables.h"
#include "utf8.h"

namespace kestrune {

StringList descriptionLines(std::string_view description) {
    StringList lines;
    const auto keep = [&](std::string_view piece) {
        const std::string_view line = utf8::trimWhiteSpace(piece);
        if (!line.empty())
            lines.emplace_back(line);
    };
    std::size_t start = 0;
    std::size_t offset = 0;
    while (offset < description.size()) {
        const std::size_t here = offset;
        const char32_t c = utf8::decodeAt(description, offset);
        if (!utf8::isLineBreak(c))
            continue;
        keep(description.substr(start, here - start));
        if (c == U'\r' && offset < description.size() && description[offset] == '\n')
            ++offset; // CR LF is one break
        start = offset;
    }
    keep(description.substr(start));
    return lines;
}

Record equipmentRecord(const EquipmentFormTexts& form) {
    std::vector<RecordValue> values = {
        form.name,
        form.type,
        std::int64_t{0},
        form.equipType,
        form.needLevel,
        form.needClass,
        form.reset,
        form.streng,
        StringPairs{{"driller", form.driller}},
        form.templateName,
        form.templateNotAppraisal,
        std::string("false"),
        std::int64_t{0},
        std::int64_t{63},
        StringPairs{{"basic", form.basic}, {"random", form.random}},
        StringList{},
        descriptionLines(form.description),
    };
    Record record;
    record.reserve(wlist1.size());
    for (std::size_t i = 0; i < wlist1.size(); ++i)
        record.push_back({std::string(wlist1[i]), std::move(values[i])});
    return record;
}

} // namespace kestrune
