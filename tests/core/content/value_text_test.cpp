#include "value_text.h"
#include "yaml_reader.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

struct FormCase {
    const char* yaml;
    const char* field;     // as inp1 shows it, or nullptr when it has no text
    const char* template_; // as cbb5 shows it
    const char* choice;    // as cbb7 shows it
};

class TextForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(TextForms, FollowTheTableOfKinds) {
    const FormCase& c = GetParam();
    const auto document = yaml::readDocument(std::string("k: ") + c.yaml + "\n");
    ASSERT_TRUE(document.ok());
    const yaml::Value& value = *document->root().find("k");
    const auto check = [&](TextForm form, const char* expected) {
        const auto text = textForm(value, form);
        if (expected == nullptr) {
            EXPECT_FALSE(text.ok());
        } else {
            ASSERT_TRUE(text.ok());
            EXPECT_EQ(text.value(), expected);
        }
    };
    check(TextForm::Field, c.field);
    check(TextForm::TemplateBox, c.template_);
    check(TextForm::Choice, c.choice);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TextForms,
    ::testing::Values(FormCase{"knight", "knight", "knight", "knight"},
                      FormCase{"-10", "-10", "-10", "-10"}, FormCase{"0x1F", "31", "31", "31"},
                      FormCase{"true", "1", "1", "True"}, FormCase{"OFF", "0", "0", "False"},
                      FormCase{"~", "None", nullptr, "None"}, FormCase{"", "None", nullptr, "None"},
                      FormCase{"1.50", "1.50", "1.50", "1.50"},
                      FormCase{"2001-12-14", "2001-12-14", "2001-12-14", "2001-12-14"},
                      FormCase{"[a]", nullptr, nullptr, nullptr},
                      FormCase{"{a: 1}", nullptr, nullptr, nullptr}));

} // namespace
} // namespace kestrune
