#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

// Texts cross between Qt and the core as UTF-8.
namespace kestrune::ui {

inline QString toQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A path as Qt's file classes take it.
inline QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

inline std::string fromQt(const QString& text) {
    return text.toStdString();
}

} // namespace kestrune::ui
