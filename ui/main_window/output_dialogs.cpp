/*
 * Implements OutputDialogs with Qt's standard dialogs. Each file command sets up a QFileDialog and
 * hands it to run, which applies the filter pairs and preselects one. run starts in the folder
 * memory's start folder when a memory is set. On acceptance it reports the chosen filter index and
 * the first selected file, and tells the memory about that file. The font, colour and print
 * commands wrap the matching Qt dialogs. Font and colour change the caller's value only when the
 * user accepts.
 */
#include "ui/main_window/output_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/widgets/folder_memory.h"
#include "ui/widgets/qt_prompter.h"

namespace taiyi {

// Joins the parts in name/pattern pairs, and an unpaired last part is dropped. For example,
// "Rtf格式|*.rtf|Txt格式|*.txt" gives two entries, while an empty string gives no pairs and an empty
// result.
QString QtFilterList(std::string_view filters) {
  const QStringList parts = ToQString(filters).split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
  return out.join(QStringLiteral(";;"));
}

bool QtOutputDialogs::run(QFileDialog& dialog, std::string_view filters, int& filter,
                          std::string& path) {
  const QStringList list = QtFilterList(filters).split(QStringLiteral(";;"));
  dialog.setNameFilters(list);
  if (filter >= 0 && filter < list.size()) dialog.selectNameFilter(list[filter]);
  if (folders_ != nullptr) dialog.setDirectory(folders_->StartFolder());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // If the selected filter text is not in the list, indexOf gives -1, which is stored as 0.
  filter = static_cast<int>(list.indexOf(dialog.selectedNameFilter()));
  if (filter < 0) filter = 0;
  path = ToStdString(dialog.selectedFiles().front());
  if (folders_ != nullptr) folders_->RememberFile(dialog.selectedFiles().front());
  return true;
}

bool QtOutputDialogs::SaveFileName(QWidget* parent, std::string_view title,
                                   std::string_view filters, int& filter, std::string& path) {
  QFileDialog dialog(parent, ToQString(title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The extension of the chosen filter is added by the command, not by the dialog.
  dialog.setDefaultSuffix(QString());
  return run(dialog, filters, filter, path);
}

bool QtOutputDialogs::OpenFileName(QWidget* parent, std::string_view filters, int& filter,
                                   std::string& path) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return run(dialog, filters, filter, path);
}

bool QtOutputDialogs::ChooseFont(QWidget* parent, QFont& font) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, parent);
  if (ok) font = chosen;
  return ok;
}

bool QtOutputDialogs::ChooseColour(QWidget* parent, QColor& colour) {
  const QColor chosen = QColorDialog::getColor(colour, parent);
  // QColorDialog returns an invalid colour when cancelled, so the caller's colour is left as it
  // was.
  if (!chosen.isValid()) return false;
  colour = chosen;
  return true;
}

bool QtOutputDialogs::SetUpPrinter(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace taiyi
