#include "equipment_load.h"

#include "ascii_case.h"
#include "equipment_record.h"
#include "text_forms.h"
#include "utf8.h"

#include <algorithm>

namespace kestrune {

using yaml::Node;
using yaml::NodeKind;

namespace {

// Fills the form step by step; the first step that fails ends the load.
class FormFiller {
public:
    FormFiller(EquipmentLoad& load, const ContentCatalogue& catalogue)
        : load_(load), catalogue_(catalogue) {}

    bool fill(const Node& root) {
        if (root.kind() != NodeKind::Mapping)
            return stop(LoadStop(LoadStop::Reason::RootNotMapping));
        return text(FormWidget::inp1, root, "name", TextForm::Field) &&
               text(FormWidget::inp2, root, "type", TextForm::Field) &&
               text(FormWidget::inp4, root, "equip-type", TextForm::Field) &&
               text(FormWidget::inp5, root, "need-level", TextForm::Field) &&
               text(FormWidget::cbb5, root, "template", TextForm::TemplateBox) &&
               text(FormWidget::cbb6, root, "template-not-appraisal", TextForm::TemplateBox) &&
               text(FormWidget::cbb7, root, "need-class", TextForm::Choice) &&
               optionalFlag(FormWidget::cbb2, root, "can-reset", "reset") &&
               optionalFlag(FormWidget::cbb3, root, "can-streng", "streng") && driller(root) &&
               entry(root) && introduce(root);
    }

private:
    bool stop(LoadStop why) {
        load_.stop = std::move(why);
        return false;
    }
    bool stopAt(LoadStop::Reason reason, std::string key, std::string detail = {}) {
        LoadStop why{reason};
        why.key = std::move(key);
        why.detail = std::move(detail);
        return stop(std::move(why));
    }
    void change(FormWidget widget, std::string text, std::optional<std::size_t> choice = {}) {
        load_.changes.push_back({widget, std::move(text), choice});
    }

    const Node* require(const Node& mapping, std::string_view key, const std::string& dotted) {
        const Node* value = mapping.find(key);
        if (value == nullptr)
            stopAt(LoadStop::Reason::MissingKey, dotted);
        return value;
    }

    const Node* requireMapping(const Node& root, std::string_view key) {
        const Node* value = require(root, key, std::string(key));
        if (value != nullptr && value->kind() != NodeKind::Mapping) {
            stopAt(LoadStop::Reason::NotMapping, std::string(key),
                   std::string(kindName(value->kind())));
            return nullptr;
        }
        return value;
    }

    std::optional<std::string> textOf(const Node& value, TextForm form, const std::string& key) {
        auto shown = textForm(value, form);
        if (shown)
            return std::move(shown).value();
        if (shown.error().kind == NodeKind::Null)
            stopAt(LoadStop::Reason::NullValue, key);
        else
            stopAt(LoadStop::Reason::NotText, key, std::string(kindName(shown.error().kind)));
        return std::nullopt;
    }

    bool text(FormWidget widget, const Node& mapping, std::string_view key, TextForm form,
              std::string_view dotted = {}) {
        const std::string name(dotted.empty() ? key : dotted);
        const Node* value = require(mapping, key, name);
        if (value == nullptr)
            return false;
        auto shown = textOf(*value, form, name);
        if (!shown)
            return false;
        change(widget, std::move(*shown));
        return true;
    }

    bool flag(FormWidget widget, const Node& value, const std::string& key) {
        auto shown = textOf(value, TextForm::Choice, key);
        if (!shown)
            return false;
        const std::string lower = asciiLowered(*shown);
        const auto& choices = can();
        const auto position = std::find(choices.begin(), choices.end(), lower);
        if (position == choices.end())
            return stopAt(LoadStop::Reason::BadFlag, key, std::move(*shown));
        change(widget, lower, static_cast<std::size_t>(position - choices.begin()));
        return true;
    }

    // The flag under `preferred` if the document has it, else under
    // `fallback`; with neither, the box keeps what it shows.
    bool optionalFlag(FormWidget widget, const Node& root, std::string_view preferred,
                      std::string_view fallback) {
        for (const std::string_view key : {preferred, fallback})
            if (const Node* value = root.find(key))
                return flag(widget, *value, std::string(key));
        return true;
    }

    bool driller(const Node& root) {
        const Node* gem = requireMapping(root, "gem");
        if (gem == nullptr)
            return false;
        const Node* value = require(*gem, "driller", "gem.driller");
        return value != nullptr && flag(FormWidget::cbb4, *value, "gem.driller");
    }

    bool entry(const Node& root) {
        const Node* entry = requireMapping(root, "entry");
        if (entry == nullptr)
            return false;
        const Node* basic = require(*entry, "basic", "entry.basic");
        if (basic == nullptr)
            return false;
        // The value itself must be a listed name: a number never matches.
        const auto& names = catalogue_.b3;
        const auto position =
            basic->isString() ? std::find(names.begin(), names.end(), basic->text()) : names.end();
        if (position == names.end()) {
            const auto shown = textForm(*basic, TextForm::Choice);
            return stopAt(LoadStop::Reason::UnknownBasic, "entry.basic",
                          shown ? shown.value() : std::string(kindName(basic->kind())));
        }
        change(FormWidget::cbb8, *position, static_cast<std::size_t>(position - names.begin()));
        return text(FormWidget::cbb9, *entry, "random", TextForm::Choice, "entry.random");
    }

    bool introduce(const Node& root) {
        change(FormWidget::text1, {});
        const Node* value = require(root, "introduce", "introduce");
        if (value == nullptr)
            return false;
        std::vector<std::string> elements;
        std::optional<std::size_t> badElement;
        const auto add = [&](const Node& element) {
            if (!element.isString()) {
                badElement = elements.size() + 1;
                return false;
            }
            elements.push_back(element.text());
            return true;
        };
        switch (value->kind()) {
        case NodeKind::String: {
            // One line per character.
            const std::string& text = value->text();
            std::size_t offset = 0;
            while (offset < text.size()) {
                const std::size_t start = offset;
                utf8::decodeAt(text, offset);
                elements.push_back(text.substr(start, offset - start));
            }
            break;
        }
        case NodeKind::Sequence:
            for (const Node* item : value->items())
                if (!add(*item))
                    break;
            break;
        case NodeKind::Mapping:
            for (std::size_t i = 0; i < value->entryCount(); ++i)
                if (!add(value->key(i)))
                    break;
            break;
        default:
            return stopAt(LoadStop::Reason::BadIntroduce, "introduce",
                          std::string(kindName(value->kind())));
        }
        load_.changes.back().text = descriptionText(elements);
        if (badElement) {
            LoadStop why{LoadStop::Reason::IntroduceItem};
            why.key = "introduce";
            why.index = *badElement;
            return stop(std::move(why));
        }
        return true;
    }

    EquipmentLoad& load_;
    const ContentCatalogue& catalogue_;
};

EquipmentLoad defaults(const ContentCatalogue& catalogue) {
    EquipmentLoad load;
    load.applies = true;
    load.defaults = true;
    auto& changes = load.changes;
    changes.push_back({FormWidget::inp1, "剑客的剑", {}});
    changes.push_back({FormWidget::inp2, "stone_sword", {}});
    changes.push_back({FormWidget::inp4, "剑", {}});
    changes.push_back({FormWidget::inp5, "{equip.level}", {}});
    const std::pair<FormWidget, const NameList*> boxes[] = {
        {FormWidget::cbb2, &can()},        {FormWidget::cbb3, &can()},
        {FormWidget::cbb4, &can()},        {FormWidget::cbb5, &catalogue.t3},
        {FormWidget::cbb6, &catalogue.t3}, {FormWidget::cbb7, &catalogue.o3},
        {FormWidget::cbb8, &catalogue.b3}, {FormWidget::cbb9, &catalogue.r3},
    };
    for (const auto& [widget, choices] : boxes) {
        if (choices->empty()) {
            LoadStop why{LoadStop::Reason::EmptyChoiceList};
            why.widget = widget;
            load.stop = std::move(why);
            return load;
        }
        changes.push_back({widget, choices->front(), std::size_t{0}});
    }
    changes.push_back({FormWidget::text1, "§7普通的武器\n§7伤害不高\n", {}});
    return load;
}

} // namespace

std::string descriptionText(const std::vector<std::string>& elements) {
    // The insertion point only moves forward, so the text is kept as what lies
    // before it and the pieces after it (last piece first).
    std::string before;
    std::vector<std::string> after;
    for (const std::string& element : elements) {
        const std::string inserted = element + '\n';
        const std::size_t lineEnd = inserted.find('\n');
        before.append(inserted, 0, lineEnd + 1);
        if (lineEnd + 1 < inserted.size())
            after.push_back(inserted.substr(lineEnd + 1));
    }
    for (auto piece = after.rbegin(); piece != after.rend(); ++piece)
        before += *piece;
    return before;
}

void applyChanges(EquipmentFormTexts& form, const std::vector<WidgetChange>& changes) {
    for (const WidgetChange& change : changes) {
        std::string* text = nullptr;
        switch (change.widget) {
        case FormWidget::inp1:
            text = &form.name;
            break;
        case FormWidget::inp2:
            text = &form.type;
            break;
        case FormWidget::inp4:
            text = &form.equipType;
            break;
        case FormWidget::inp5:
            text = &form.needLevel;
            break;
        case FormWidget::cbb2:
            text = &form.reset;
            break;
        case FormWidget::cbb3:
            text = &form.streng;
            break;
        case FormWidget::cbb4:
            text = &form.driller;
            break;
        case FormWidget::cbb5:
            text = &form.templateName;
            break;
        case FormWidget::cbb6:
            text = &form.templateNotAppraisal;
            break;
        case FormWidget::cbb7:
            text = &form.needClass;
            break;
        case FormWidget::cbb8:
            text = &form.basic;
            break;
        case FormWidget::cbb9:
            text = &form.random;
            break;
        case FormWidget::text1:
            text = &form.description;
            break;
        }
        *text = change.text;
    }
}

EquipmentLoad fillFromDocument(yaml::Document document, const ContentCatalogue& catalogue) {
    EquipmentLoad load;
    load.applies = true;
    load.document = std::move(document);
    FormFiller(load, catalogue).fill(load.document->root());
    return load;
}

EquipmentLoad loadEquipment(std::string_view mainFile, const ContentCatalogue& catalogue) {
    if (!catalogue.listsEquipment(mainFile))
        return {};
    if (mainFile == kNewEquipment)
        return defaults(catalogue);
    auto document = yaml::readDocumentFile(catalogue.equipmentFile(mainFile));
    if (!document) {
        EquipmentLoad load;
        load.applies = true;
        LoadStop why{LoadStop::Reason::ReadFailed};
        why.readError = document.error();
        load.stop = std::move(why);
        return load;
    }
    return fillFromDocument(std::move(document).value(), catalogue);
}

} // namespace kestrune
