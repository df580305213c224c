#pragma once

#include "content_catalogue.h"
#include "form_texts.h"
#include "growing_name_list.h"
#include "panel_words.h"
#include "record_session.h"

#include <filesystem>
#include <optional>
#include <string>

// A form saved as its panel saves it: the save planned from what the panel
// loaded (here nothing, as for the equipment, whose save rewrites the record
// from the form alone), committed, and the notice the panel shows.
namespace kestrune::testing {

struct FormSave {
    enum class Result { Overwritten, Created, WriteFailed, BadName, LinkOutside, Refused };
    Result result = Result::Refused;
    std::filesystem::path file;
    std::optional<SaveRefusal> refusal;
    std::optional<platform::FileError> writeError;
    const RecordKind* kind = nullptr;
    std::optional<SessionSave> saved;

    // The notice the panel shows, worded when asked (not while a test holds
    // the process short of file descriptors).
    std::string notice() const {
        return refusal ? messages::refusalNotice(*kind, *refusal) : messages::saveNotice(*saved);
    }
};

inline FormSave saveForm(const FormTexts& form, const ContentCatalogue& catalogue) {
    const RecordKind& kind = form.kind();
    const GrowingNameList list(catalogue.names(kind.list), contentFolder(kind.list).fileBoxHead);
    FormSave save;
    save.kind = &kind;
    const auto plan = planSave(RecordSession(kind), form, list, catalogue);
    if (!plan) {
        save.refusal = plan.error();
        save.result = plan.error().reason == SaveRefusal::Reason::BadName
                          ? FormSave::Result::BadName
                      : plan.error().reason == SaveRefusal::Reason::LinkOutside
                          ? FormSave::Result::LinkOutside
                          : FormSave::Result::Refused;
        return save;
    }
    const SessionSave saved = commitSave(plan.value());
    save.file = saved.file;
    save.writeError = saved.writeError;
    save.saved = saved;
    save.result = saved.result == SessionSave::Result::Overwritten ? FormSave::Result::Overwritten
                  : saved.result == SessionSave::Result::Created   ? FormSave::Result::Created
                                                                   : FormSave::Result::WriteFailed;
    return save;
}

} // namespace kestrune::testing
