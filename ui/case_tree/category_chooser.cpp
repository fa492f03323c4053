/*
 * Lets the user pick the category for a case from a given list of existing ones. ChooseCategory
 * builds the dialog, fills the combo box through SetCategories and runs it modally. Each showing
 * selects the first category. OK takes the typed or chosen text only when it matches one of the
 * listed names exactly. It then stores that text for Category() and accepts; otherwise an error is
 * shown and the dialog stays open.
 */
#include "ui/case_tree/category_chooser.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/ui_font.h"

namespace taiyi {

namespace {
constexpr char kUnknownCategory[] =
    "请输入已经存在的类别名！如果要增加一个新的类别，请到案例列表上按鼠标右键-增加类别！";
}

TFrmFenLei::TFrmFenLei(MUiFont& uiFont, Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
  setObjectName("FrmFenLei");
  setWindowTitle(QStringLiteral("分类保存"));

  auto* label = new QLabel(QStringLiteral("保存类别"), this);
  CboFenLei = new QComboBox(this);
  CboFenLei->setObjectName("CboFenLei");
  // The box is editable but NoInsert: typed text never becomes a new item, so the check in
  // BtnokClick compares only against the names supplied by SetCategories.
  CboFenLei->setEditable(true);
  CboFenLei->setMaxVisibleItems(16);
  CboFenLei->setInsertPolicy(QComboBox::NoInsert);
  CboFenLei->lineEdit()->setMaxLength(13);
  // The width allows nine wide characters.
  CboFenLei->setMinimumWidth(CboFenLei->fontMetrics().horizontalAdvance(QStringLiteral("国")) * 9);
  // The category in blue, unless a skin gives every list its own colours.
  if (qApp->styleSheet().isEmpty()) {
    QPalette blue = CboFenLei->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    blue.setColor(QPalette::ButtonText, Qt::blue);
    CboFenLei->setPalette(blue);
  }
  label->setBuddy(CboFenLei);
  Btnok = new QPushButton(QStringLiteral("确定"), this);
  Btnok->setObjectName("Btnok");
  Btnok->setDefault(true);
  Btnno = new QPushButton(QStringLiteral("取消"), this);
  Btnno->setObjectName("Btnno");

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(CboFenLei, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Btnok);
  buttons->addWidget(Btnno);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(Btnok, &QPushButton::clicked, this, &TFrmFenLei::BtnokClick);
  connect(Btnno, &QPushButton::clicked, this, &TFrmFenLei::BtnnoClick);
  uiFont.ScaleForm(this);
}

void TFrmFenLei::SetCategories(const std::vector<std::string>& categories) {
  CboFenLei->clear();
  for (const std::string& name : categories) CboFenLei->addItem(ToQString(name));
}

void TFrmFenLei::FormShow() {
  // With an empty list nothing is selected, and OK can never succeed, because findText finds
  // nothing in an empty box.
  if (CboFenLei->count() > 0) CboFenLei->setCurrentIndex(0);
}

void TFrmFenLei::showEvent(QShowEvent* event) {
  // This runs before the base handler, so the first category is already selected when the dialog
  // appears.
  FormShow();
  QDialog::showEvent(event);
}

void TFrmFenLei::BtnokClick() {
  // The text is trimmed and then matched case-sensitively: " 家人 " becomes "家人" and is accepted
  // only if "家人" is an item.
  const QString text = CboFenLei->currentText().trimmed();
  if (CboFenLei->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
    prompter_.Error("错误", kUnknownCategory);
    // Returning without accept() keeps the dialog open for another try, and category_ keeps its
    // old value.
    return;
  }
  category_ = ToStdString(text);
  accept();
}

void TFrmFenLei::BtnnoClick() {
  reject();
}

bool ChooseCategory(const std::vector<std::string>& categories, MUiFont& uiFont, Prompter& prompter,
                    QWidget* parent, std::string& category) {
  TFrmFenLei dialog(uiFont, prompter, parent);
  dialog.SetCategories(categories);
  // Cancel, Escape or closing the window gives false and leaves category untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  category = dialog.Category();
  return true;
}

}  // namespace taiyi
