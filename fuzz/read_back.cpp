#include "read_back.h"

#include "yaml_comments.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kestrune::fuzz {

void fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void checkReadsBack(const yaml::Value& value, std::size_t maxBytes) {
    for (const auto lineEnding : {yaml::LineEnding::Lf, yaml::LineEnding::CrLf}) {
        const auto text = yaml::writeDocument(value, lineEnding);
        if (!text)
            fail(std::string("the writer refused a value (") +
                     (text.error().kind == yaml::WriteError::Kind::NotUtf8 ? "not UTF-8"
                                                                           : "too large") +
                     ") at " + text.error().path,
                 "");
        if (maxBytes != 0 && text->size() > maxBytes)
            fail("the written value is longer than the reader's expanded limit: " +
                     std::to_string(text->size()) + " bytes",
                 "");
        const auto document = yaml::readDocument(text.value());
        if (!document)
            fail("the written value does not read: " + document.error().detail, text.value());
        if (!yaml::sameContent(document->root(), value))
            fail("the written value reads back as another value", text.value());
    }
}

void checkCommentsKept(const yaml::Document& document) {
    const auto text = yaml::writeDocument(document, yaml::LineEnding::Lf);
    if (!text)
        return; // refused as checkReadsBack finds
    const auto again = yaml::readDocument(text.value());
    if (!again)
        fail("the written document does not read: " + again.error().detail, text.value());
    if (!yaml::sameContent(again->root(), document.root()))
        fail("the written document reads back as another value", text.value());
    for (const std::string& comment : document.comments()->texts())
        if (text.value().find(comment) == std::string::npos)
            fail("a comment is lost: " + comment, text.value());
    const auto twice = yaml::writeDocument(again.value(), yaml::LineEnding::Lf);
    if (!twice || twice.value() != text.value())
        fail("the written document is written otherwise a second time", text.value());
}

} // namespace kestrune::fuzz
