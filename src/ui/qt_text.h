#pragma once

#include <QString>

#include <string>
#include <string_view>

// Texts cross between Qt and the core as UTF-8.
namespace kestrune::ui {

inline QString toQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string fromQt(const QString& text) {
    return text.toStdString();
}

} // namespace kestrune::ui
