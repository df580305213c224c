#pragma once

class QCoreApplication;

namespace kestrune::ui {

// Qt's own texts in Chinese: the buttons of the notices (确定, 取消, 是,
// 否) and the fields' context menus (撤销, 重做, 剪切, 复制, 粘贴, 删除,
// 全选), from qtbase's zh_CN catalogue, which the program carries.
void installQtTranslations(QCoreApplication& application);

} // namespace kestrune::ui
