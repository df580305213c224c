#include "record_session.h"

#include "path_text.h"
#include "record_in_order.h"
#include "record_in_place.h"
#include "record_rewrite.h"
#include "utf8.h"
#include "yaml11_resolver.h"

#include <algorithm>
#include <system_error>

namespace kestrune {

using yaml::Value;
using yaml::ValueKind;

namespace {

// A scalar as a field shows it: null as nothing, the rest as their text.
std::string scalarText(const Value& value) {
    return value.kind() == ValueKind::Null ? std::string() : std::string(value.text());
}

// Whether a single-line widget can show the value and give it back.
bool fitsOneLine(const Value& value) {
    return value.isScalar() && !utf8::holdsLineBreak(value.text());
}

// The value as YAML for a box of its own: what the writer writes, without
// the end marker that follows a lone plain scalar.
std::optional<std::string> yamlText(const Value& value) {
    auto text = yaml::writeDocument(value, yaml::LineEnding::Lf);
    if (!text)
        return std::nullopt;
    std::string shown = std::move(text).value();
    if (shown.ends_with("\n...\n"))
        shown.resize(shown.size() - 4);
    return shown;
}

ValueKind kindOf(yaml::ScalarType type) {
    switch (type) {
    case yaml::ScalarType::Boolean:
        return ValueKind::Boolean;
    case yaml::ScalarType::Integer:
        return ValueKind::Integer;
    case yaml::ScalarType::Float:
        return ValueKind::Float;
    case yaml::ScalarType::Null:
        return ValueKind::Null;
    case yaml::ScalarType::Timestamp:
        return ValueKind::Timestamp;
    default:
        return ValueKind::String;
    }
}

bool isNumber(ValueKind kind) {
    return kind == ValueKind::Integer || kind == ValueKind::Float;
}

// The text as a scalar of the kind `wanted` (a number of either kind for a
// number), or nothing when it does not read as one.
std::optional<Value> asKind(const std::string& text, ValueKind wanted) {
    switch (wanted) {
    case ValueKind::String:
        return Value::string(text);
    case ValueKind::Null:
        // A null that is filled in becomes a string.
        return text.empty() ? Value::null() : Value::string(text);
    default:
        break;
    }
    const ValueKind read = kindOf(yaml::resolvePlain(text));
    if (read != wanted && !(isNumber(read) && isNumber(wanted)))
        return std::nullopt;
    auto built = yaml::buildScalar(yaml::resolvePlain(text), text);
    if (!built)
        return std::nullopt;
    return Value::scalar(read, std::move(built).value());
}

bool isTableKey(const RecordKind& kind, const Value& key) {
    return key.isString() &&
           std::any_of(kind.fields.begin(), kind.fields.end(), [&](const FieldSpec& field) {
               return !field.key.empty() && field.key == key.text();
           });
}

} // namespace

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::optional<Value> defaultValueOf(const FieldSpec& field) {
    if (field.defaultValue.from != DefaultValue::From::Yaml)
        return std::nullopt;
    auto document = yaml::readDocument(field.defaultValue.text);
    if (!document)
        return std::nullopt;
    return document->root();
}

// Builds sessions from documents, and records from sessions.
struct SessionBuilder {
    static void show(RecordSession& session) {
        const RecordKind& kind = session.kind();
        session.shown_.clear();
        for (std::size_t i = 0; i < kind.fields.size(); ++i) {
            const FieldSpec& field = kind.fields[i];
            RecordSession::Field& state = session.fields_[i];
            if (field.type == WidgetType::OtherKeys) {
                state.text.clear();
                if (!session.otherKeys_.empty()) {
                    std::vector<Value> entries = session.otherKeys_;
                    state.text = yamlText(yaml::ValueArena::make(1)->collection(ValueKind::Mapping,
                                                                                std::move(entries)))
                                     .value_or(std::string());
                }
                session.shown_.push_back({i, Face::Yaml, state.text});
                continue;
            }
            if (field.key.empty())
                continue;
            state.face = Face::Natural;
            state.text.clear();
            if (state.value) {
                const Value& value = *state.value;
                bool fits = false;
                if (field.type == WidgetType::LinesBox) {
                    fits = value.kind() == ValueKind::Sequence &&
                           std::all_of(value.items().begin(), value.items().end(), fitsOneLine);
                    if (fits)
                        for (const Value& item : value.items())
                            state.text += scalarText(item) + '\n';
                } else if (fitsOneLine(value)) {
                    fits = true;
                    state.text = scalarText(value);
                }
                if (!fits) {
                    state.face = Face::Yaml;
                    state.text = yamlText(value).value_or(std::string());
                }
            }
            session.shown_.push_back({i, state.face, state.text});
        }
    }

    static SessionLoad fromRoot(const RecordKind& kind, std::string_view fileName,
                                const Value& root, std::optional<std::string_view> bytes,
                                std::shared_ptr<const yaml::Comments> comments = nullptr) {
        SessionLoad load{true, RecordSession(kind), {}, false, {}};
        RecordSession& session = load.session;
        session.fileName_ = fileName;
        if (bytes)
            session.loadedText_ = std::make_shared<const std::string>(*bytes);
        session.comments_ = std::move(comments);
        if (root.kind() != ValueKind::Mapping && root.kind() != ValueKind::Null) {
            return failed(kind, fileName, std::nullopt, true);
        }
        for (std::size_t entry = 0; entry < root.entryCount(); ++entry) {
            const Value& key = root.key(entry);
            if (!isTableKey(kind, key)) {
                session.otherKeys_.push_back(key);
                session.otherKeys_.push_back(root.value(entry));
            } else if (session.comments_) {
                for (std::size_t i = 0; i < kind.fields.size(); ++i)
                    if (kind.fields[i].key == key.text())
                        session.keys_[i] = key;
            }
        }
        for (std::size_t i = 0; i < kind.fields.size(); ++i) {
            const FieldSpec& field = kind.fields[i];
            if (field.key.empty())
                continue;
            if (const Value* value = root.find(field.key))
                session.fields_[i].value = *value;
        }
        show(session);
        return load;
    }

    static SessionLoad failed(const RecordKind& kind, std::string_view fileName,
                              std::optional<yaml::ReadError> error, bool rootNotMapping) {
        SessionLoad load{true, RecordSession(kind), std::move(error), rootNotMapping, {}};
        load.session.fileName_ = fileName;
        load.session.loadFailed_ = true;
        show(load.session);
        return load;
    }

    // A load in the table's order: the widgets it reached show what it gave
    // them, the others keep their content.
    static SessionLoad inOrder(const RecordKind& kind, std::string_view fileName, InOrderFill fill,
                               bool isNew) {
        SessionLoad opened{true, RecordSession(kind), {}, false, {}};
        RecordSession& session = opened.session;
        session.fileName_ = fileName;
        session.isNew_ = isNew;
        for (const FieldShown& shown : fill.shown)
            session.fields_[shown.field].text = shown.text;
        session.shown_ = std::move(fill.shown);
        opened.unreached = std::move(fill.unreached);
        opened.stop = std::move(fill.stop);
        return opened;
    }

    // The file read, for what the check finds in it.
    static void keepText(RecordSession& session, std::string_view bytes) {
        session.loadedText_ = std::make_shared<const std::string>(bytes);
    }

    static SessionLoad defaults(const RecordKind& kind) {
        SessionLoad load{true, RecordSession(kind), {}, false, {}};
        load.session.isNew_ = true;
        for (std::size_t i = 0; i < kind.fields.size(); ++i)
            load.session.fields_[i].value = defaultValueOf(kind.fields[i]);
        show(load.session);
        return load;
    }

    // Values that took the place of loaded ones, to give them their comments.
    using Replaced = std::vector<std::pair<Value, Value>>;

    // The value a field's text stands for; nothing for a key to leave out.
    static Expected<std::optional<Value>, SaveRefusal> valueOf(const RecordSession& session,
                                                               std::size_t i,
                                                               const std::string& text,
                                                               Replaced& replaced) {
        const FieldSpec& field = session.kind().fields[i];
        const RecordSession::Field& state = session.fields_[i];
        if (text == state.text)
            return state.value; // unchanged: as it was loaded
        if (state.face == Face::Yaml) {
            auto document = yaml::readDocument(text, yaml::kContentLimits);
            if (!document) {
                SaveRefusal refusal{SaveRefusal::Reason::BadYaml, i};
                refusal.readError = document.error();
                return Failure{std::move(refusal)};
            }
            return std::optional<Value>(document->root());
        }
        if (field.type == WidgetType::LinesBox)
            return std::optional<Value>(linesValue(state.value, text, replaced));
        std::optional<Value> fallback = state.value ? state.value : defaultValueOf(field);
        const ValueKind wanted = fallback ? fallback->kind() : ValueKind::String;
        if (auto value = asKind(text, wanted))
            return std::optional<Value>(std::move(*value));
        SaveRefusal refusal{SaveRefusal::Reason::WrongKind, i};
        refusal.expected = wanted;
        refusal.key = std::string(field.key);
        return Failure{std::move(refusal)};
    }

    // Each line keeps the kind of the element it stood for where it still
    // reads as that kind, and is a string otherwise.
    static Value linesValue(const std::optional<Value>& loaded, const std::string& text,
                            Replaced& replaced) {
        const std::span<const Value> before = loaded && loaded->kind() == ValueKind::Sequence
                                                  ? loaded->items()
                                                  : std::span<const Value>();
        std::vector<Value> items;
        const std::vector<std::string> lines = linesOf(text);
        items.reserve(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (i < before.size() && before[i].isScalar()) {
                if (line == scalarText(before[i])) {
                    items.push_back(before[i]);
                    continue;
                }
                if (auto same = asKind(line, before[i].kind())) {
                    items.push_back(std::move(*same));
                    replaced.emplace_back(before[i], items.back());
                    continue;
                }
            }
            items.push_back(Value::string(line));
            if (i < before.size())
                replaced.emplace_back(before[i], items.back());
        }
        return Value::sequence(std::move(items));
    }

    static Expected<std::vector<Value>, SaveRefusal>
    otherKeysOf(const RecordSession& session, std::size_t i, const std::string& text) {
        if (text == session.fields_[i].text)
            return session.otherKeys_;
        auto document = yaml::readDocument(text, yaml::kContentLimits);
        if (!document) {
            SaveRefusal refusal{SaveRefusal::Reason::BadYaml, i};
            refusal.readError = document.error();
            return Failure{std::move(refusal)};
        }
        const Value& root = document->root();
        if (root.kind() == ValueKind::Null)
            return std::vector<Value>();
        if (root.kind() != ValueKind::Mapping)
            return Failure{SaveRefusal{SaveRefusal::Reason::OtherNotKeys, i}};
        std::vector<Value> entries;
        for (std::size_t entry = 0; entry < root.entryCount(); ++entry) {
            if (isTableKey(session.kind(), root.key(entry))) {
                SaveRefusal refusal{SaveRefusal::Reason::OtherKeyTaken, i};
                refusal.key = root.key(entry).text();
                return Failure{std::move(refusal)};
            }
            entries.push_back(root.key(entry));
            entries.push_back(root.value(entry));
            // A key that was loaded keeps its comments, and so does a value
            // that did not change.
            const std::vector<Value>& loaded = session.otherKeys_;
            for (std::size_t k = 0; session.comments_ && k < loaded.size(); k += 2) {
                if (loaded[k].kind() != root.key(entry).kind() ||
                    loaded[k].text() != root.key(entry).text())
                    continue;
                entries[entries.size() - 2] = loaded[k];
                if (loaded[k + 1] == root.value(entry))
                    entries.back() = loaded[k + 1];
                break;
            }
        }
        return entries;
    }

    static Expected<Value, SaveRefusal> record(const RecordSession& session, const FormTexts& texts,
                                               Replaced& replaced) {
        const RecordKind& kind = session.kind();
        std::vector<Value> entries;
        std::vector<Value> others;
        for (std::size_t i = 0; i < kind.fields.size(); ++i) {
            const FieldSpec& field = kind.fields[i];
            if (field.type == WidgetType::OtherKeys) {
                auto found = otherKeysOf(session, i, texts.at(i));
                if (!found)
                    return Failure{found.error()};
                others = std::move(found).value();
                continue;
            }
            if (field.key.empty())
                continue;
            auto value = valueOf(session, i, texts.at(i), replaced);
            if (!value)
                return Failure{value.error()};
            if (value.value()) {
                // The loaded key carries the entry's comments.
                const Value& loadedKey = session.keys_[i];
                entries.push_back(loadedKey.identity() != nullptr
                                      ? loadedKey
                                      : Value::string(std::string(field.key)));
                entries.push_back(std::move(*value.value()));
            }
        }
        entries.insert(entries.end(), others.begin(), others.end());
        return yaml::ValueArena::make(1)->collection(ValueKind::Mapping,
                                                     yaml::uniqueEntries(std::move(entries)));
    }

    static const std::string* loadedText(const RecordSession& session) {
        return session.loadedText_.get();
    }
    static bool hadDuplicateKeys(const RecordSession& session) { return session.duplicateKeys_; }
    static void keepDocument(RecordSession& session, std::shared_ptr<const yaml::Document> document,
                             std::shared_ptr<const yaml::SourceDocument> source) {
        if (session.loadedText_) {
            session.loadedDocument_ = std::move(document);
            session.loadedSource_ = std::move(source);
        }
    }
    static std::shared_ptr<const yaml::SourceDocument> loadedSource(const RecordSession& session) {
        return session.loadedSource_;
    }
    static std::shared_ptr<const yaml::Document> loadedDocument(const RecordSession& session) {
        return session.loadedDocument_;
    }
    static void noteDuplicateKeys(RecordSession& session, bool any) {
        session.duplicateKeys_ = any;
    }

    // Each key the form's texts change, as loaded and as the save writes
    // it, for the save to make in place. The texts are those record() took.
    static std::vector<KeyChange> changes(const RecordSession& session, const FormTexts& texts) {
        const RecordKind& kind = session.kind();
        std::vector<KeyChange> changed;
        Replaced unused;
        for (std::size_t i = 0; i < kind.fields.size(); ++i) {
            const FieldSpec& field = kind.fields[i];
            const RecordSession::Field& state = session.fields_[i];
            if (texts.at(i) == state.text)
                continue;
            if (field.type == WidgetType::OtherKeys) {
                const auto now = otherKeysOf(session, i, texts.at(i));
                if (!now)
                    continue; // refused by record() already
                otherKeyChanges(session.otherKeys_, now.value(), changed);
                continue;
            }
            if (field.key.empty())
                continue;
            auto value = valueOf(session, i, texts.at(i), unused);
            if (!value)
                continue;
            changed.push_back({Value::string(std::string(field.key)), state.value,
                               std::move(value).value(),
                               field.type == WidgetType::LinesBox && state.face == Face::Natural});
        }
        return changed;
    }

    // The other keys as loaded and as the box now gives them (keys and
    // values alternating, each key once).
    static void otherKeyChanges(const std::vector<Value>& before, const std::vector<Value>& after,
                                std::vector<KeyChange>& changed) {
        const auto find = [](const std::vector<Value>& entries, const Value& key) {
            for (std::size_t k = 0; k < entries.size(); k += 2)
                if (entries[k].kind() == key.kind() && entries[k].text() == key.text())
                    return std::optional<std::size_t>(k);
            return std::optional<std::size_t>();
        };
        for (std::size_t k = 0; k < before.size(); k += 2) {
            const auto now = find(after, before[k]);
            changed.push_back({before[k], before[k + 1],
                               now ? std::optional<Value>(after[*now + 1]) : std::nullopt});
        }
        for (std::size_t k = 0; k < after.size(); k += 2)
            if (!find(before, after[k]))
                changed.push_back({after[k], std::nullopt, after[k + 1]});
    }

    // The comments to write with the record: the file's, each changed list
    // line's with its line.
    static std::shared_ptr<const yaml::Comments> comments(const RecordSession& session,
                                                          const Replaced& replaced) {
        if (!session.comments_ || replaced.empty())
            return session.comments_;
        auto moved = std::make_shared<yaml::Comments>(*session.comments_);
        for (const auto& [from, to] : replaced)
            moved->move(from, to);
        return moved;
    }
};

RecordSession::RecordSession(const RecordKind& kind)
    : kind_(&kind), fields_(kind.fields.size()), keys_(kind.fields.size()) {
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const WidgetType type = kind.fields[i].type;
        if (type == WidgetType::OtherKeys)
            fields_[i].face = Face::Yaml;
        if (!kind.fields[i].key.empty() || type == WidgetType::OtherKeys)
            shown_.push_back({i, fields_[i].face, {}});
    }
}

bool RecordSession::hasChanges(const FormTexts& texts) const {
    for (std::size_t i = 0; i < kind_->fields.size(); ++i) {
        const FieldSpec& field = kind_->fields[i];
        if ((!field.key.empty() || field.type == WidgetType::OtherKeys) &&
            texts.at(i) != fields_[i].text)
            return true;
    }
    return false;
}

namespace {

SessionLoad openRead(const RecordKind& kind, std::string_view fileName, std::string_view bytes,
                     std::shared_ptr<const yaml::Document> document,
                     std::shared_ptr<const yaml::SourceDocument> source) {
    SessionLoad load = SessionBuilder::fromRoot(kind, fileName, document->root(), bytes,
                                                document->sharedComments());
    if (!load.failure && !load.rootNotMapping) {
        load.duplicateKeys = document->duplicateKeys();
        SessionBuilder::noteDuplicateKeys(load.session, !load.duplicateKeys.empty());
        SessionBuilder::keepDocument(load.session, std::move(document), std::move(source));
    }
    return load;
}

} // namespace

SessionLoad openRecordText(const RecordKind& kind, std::string_view fileName,
                           std::string_view bytes, const ContentCatalogue& catalogue) {
    if (kind.load == LoadMode::StopAtFirst) {
        // A rewriting save needs no record of where the nodes stand.
        const auto document = yaml::readDocument(bytes, yaml::kContentLimits);
        SessionLoad load =
            SessionBuilder::inOrder(kind, fileName,
                                    document ? fillInOrder(kind, document.value(), catalogue)
                                             : unreadInOrder(kind, document.error()),
                                    false);
        SessionBuilder::keepText(load.session, bytes);
        return load;
    }
    auto source = std::make_shared<yaml::SourceDocument>();
    auto document = yaml::readDocument(bytes, yaml::kContentLimits, source.get());
    if (!document)
        return SessionBuilder::failed(kind, fileName, document.error(), false);
    return openRead(kind, fileName, bytes,
                    std::make_shared<const yaml::Document>(std::move(document).value()),
                    std::move(source));
}

SessionLoad openSaved(const RecordKind& kind, const SavePlan& plan,
                      const ContentCatalogue& catalogue) {
    if (plan.readBack && plan.readBackSource && kind.load == LoadMode::EveryKey)
        return openRead(kind, plan.fileName, plan.bytes, plan.readBack, plan.readBackSource);
    return openRecordText(kind, plan.fileName, plan.bytes, catalogue);
}

SessionLoad openRecord(const RecordKind& kind, std::string_view fileName,
                       const GrowingNameList& list, const ContentCatalogue& catalogue) {
    if (!list.contains(fileName))
        return SessionLoad{false, RecordSession(kind), {}, false, {}};
    if (fileName == contentFolder(kind.list).fileBoxHead) {
        if (kind.load == LoadMode::StopAtFirst)
            return SessionBuilder::inOrder(kind, fileName, defaultsInOrder(kind, catalogue), true);
        return SessionBuilder::defaults(kind);
    }
    const auto path = catalogue.fileOf(kind.list, fileName);
    auto bytes = platform::readFile(path, yaml::ReadLimits{}.maxBytes);
    if (!bytes) {
        const yaml::ReadError error = yaml::fileReadError(bytes.error(), path);
        if (kind.load == LoadMode::StopAtFirst)
            return SessionBuilder::inOrder(kind, fileName, unreadInOrder(kind, error), false);
        return SessionBuilder::failed(kind, fileName, error, false);
    }
    return openRecordText(kind, fileName, bytes.value(), catalogue);
}

namespace {

// How a file written whole ends its lines: the equipment's as the platform
// does; a file that keeps every key as it did, if it exists (the one loaded,
// or another it overwrites), else as the platform does.
yaml::LineEnding lineEndingFor(const RecordSession& session, const std::filesystem::path& file,
                               const std::string* loaded) {
    if (session.kind().save == SaveMode::Rewrite)
        return yaml::platformLineEnding();
    if (loaded != nullptr && !session.isNew() &&
        file.filename() == pathFromUtf8(session.fileName() + ".yml"))
        return yaml::lineEndingOf(*loaded);
    if (const auto now = platform::readFile(file, yaml::ReadLimits{}.maxBytes))
        return yaml::lineEndingOf(now.value());
    return yaml::platformLineEnding();
}

} // namespace

Expected<SavePlan, SaveRefusal> planSave(const RecordSession& session, const FormTexts& texts,
                                         const GrowingNameList& list,
                                         const ContentCatalogue& catalogue) {
    const RecordKind& kind = session.kind();
    std::string name = texts.fileName();
    if (const auto problem = checkFileName(name)) {
        SaveRefusal refusal{SaveRefusal::Reason::BadName, kind.fileBox()};
        refusal.nameProblem = problem;
        return Failure{std::move(refusal)};
    }
    // The list, not the folder: a save among a hundred thousand files does
    // not read them all.
    const auto sameFile = list.sameNameIgnoringCase(name);
    if (sameFile)
        name = *sameFile;
    if (auto link = linkOutside(catalogue.contentRoot, catalogue.fileOf(kind.list, name))) {
        SaveRefusal refusal{SaveRefusal::Reason::LinkOutside, kind.fileBox()};
        refusal.link = std::move(link);
        return Failure{std::move(refusal)};
    }
    // A rewritten record keeps no comment: it is written from the form alone.
    SessionBuilder::Replaced replaced;
    Expected<Value, SaveRefusal> record = kind.save == SaveMode::Rewrite
                                              ? recordFromForm(texts)
                                              : SessionBuilder::record(session, texts, replaced);
    if (!record)
        return Failure{record.error()};

    SavePlan plan;
    // The file this panel loaded: what changed goes into it as it was read.
    std::optional<std::string> kept;
    const std::string* loaded = SessionBuilder::loadedText(session);
    if (kind.save == SaveMode::Keep && loaded != nullptr &&
        SessionBuilder::loadedSource(session) != nullptr && !session.isNew() &&
        !session.loadFailed() && name == session.fileName() &&
        !SessionBuilder::hadDuplicateKeys(session)) {
        if (!session.hasChanges(texts)) {
            kept = *loaded;
            plan.keepsUnchanged = true;
            plan.readBack = SessionBuilder::loadedDocument(session);
            plan.readBackSource = SessionBuilder::loadedSource(session);
        } else {
            yaml::Document readBack;
            auto readBackSource = std::make_shared<yaml::SourceDocument>();
            auto inPlace = changedInPlace(
                *SessionBuilder::loadedDocument(session), SessionBuilder::loadedSource(session),
                SessionBuilder::changes(session, texts), record.value(), readBack, *readBackSource);
            if (!inPlace) {
                plan.questions.rewriteWhole = inPlace.error();
            } else if ((kept = std::move(inPlace).value())) {
                plan.readBack = std::make_shared<const yaml::Document>(std::move(readBack));
                plan.readBackSource = std::move(readBackSource);
            }
        }
    }
    if (kept) {
        plan.bytes = std::move(*kept);
    } else {
        const auto comments = SessionBuilder::comments(session, replaced);
        auto bytes =
            yaml::writeDocument(record.value(), comments.get(),
                                lineEndingFor(session, catalogue.fileOf(kind.list, name), loaded));
        if (!bytes) {
            SaveRefusal refusal{SaveRefusal::Reason::Unwritable, 0};
            refusal.writeError = bytes.error();
            return Failure{std::move(refusal)};
        }
        plan.bytes = std::move(bytes).value();
    }

    plan.folder = catalogue.folder(kind.list);
    plan.file = catalogue.fileOf(kind.list, name);
    plan.fileName = name;
    plan.record = std::move(record).value();
    plan.listed = sameFile || list.contains(name);
    if (!kind.asks)
        return plan;

    std::error_code error;
    plan.questions.createFolder = !std::filesystem::is_directory(plan.folder, error);
    if (sameFile) {
        plan.questions.overwriteUnread = true;
    } else if (std::filesystem::exists(plan.file, error)) {
        const std::string* loaded = SessionBuilder::loadedText(session);
        const bool thisFile =
            name == session.fileName() && loaded != nullptr && !session.loadFailed();
        if (!thisFile) {
            plan.questions.overwriteUnread = true;
        } else {
            auto now = platform::readFile(plan.file, yaml::ReadLimits{}.maxBytes);
            if (!now)
                plan.questions.overwriteUnread = true;
            else if (now.value() != *loaded)
                plan.questions.overwriteChanged = true;
            else
                plan.unchangedSinceLoad = true;
        }
    }
    return plan;
}

SessionSave commitSave(const SavePlan& plan) {
    SessionSave save;
    save.file = plan.file;
    if (plan.questions.createFolder) {
        if (auto made = platform::createFolders(plan.folder); !made) {
            save.writeError = made.error();
            return save;
        }
    }
    platform::removeStaleTemporaries(plan.file, std::filesystem::file_time_type::clock::now());
    if (plan.keepsUnchanged) {
        const auto now = platform::readFile(plan.file, yaml::ReadLimits{}.maxBytes);
        if (now && now.value() == plan.bytes) {
            save.result =
                plan.listed ? SessionSave::Result::Overwritten : SessionSave::Result::Created;
            return save;
        }
    }
    if (auto written = platform::writeFileAtomically(plan.file, plan.bytes); !written) {
        save.writeError = written.error();
        return save;
    }
    save.result = plan.listed ? SessionSave::Result::Overwritten : SessionSave::Result::Created;
    return save;
}

} // namespace kestrune
