/*
 * Builds the 回收站 dialog: a read-only four-column table of the store's trash entries, with commands
 * that restore one entry, delete one for good or empty the trash. Every command calls a store
 * function and then Reload, which reads the entries into entries_ and rebuilds the grid, so grid
 * rows and entries_ always share indices; selected() depends on that. A restored case is loaded
 * again and passed to the callback set by SetRestored, if one is set. Any failure is shown with
 * the store's LastMessage.
 */
#include "ui/case_tree/trash_window.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "calendar/typed_years.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/ui_font.h"

namespace taiyi {

namespace {

constexpr char kTitle[] = "回收站";
constexpr char kMsgChooseEntry[] = "请先选择回收站里的一个案例！";

// Formats the moment as year-month-day hour:minute, with minutes padded to two digits. For
// example, month 3, day 5, hour 9 and minute 7 end in "-3-5 9:07". Lunar cases get " 农历", or "
// 农历闰月" when leapMonth is set; snprintf cuts anything longer than the 64-byte buffer.
QString MomentText(const TRecordData& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%d-%d-%d %d:%02d%s", TypedYearOf(r.year), r.month, r.day,
                r.hour, r.minute, r.lunar ? (r.leapMonth ? " 农历闰月" : " 农历") : "");
  return ToQString(text);
}

// fromSecsSinceEpoch reads the seconds as local time, so the deletion time appears in the user's
// time zone.
QString DeletedText(std::int64_t seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

TFrmTrash::TFrmTrash(MRecordBase& store, MUiFont& uiFont, Prompter& prompter, QWidget* parent)
    : QDialog(parent), store_(store), prompter_(prompter) {
  setObjectName("FrmTrash");
  setWindowTitle(ToQString(kTitle));

  // The grid starts with no rows because Reload sets the row count; these column labels must stay
  // in the same order as the cells array in Reload.
  GridTrash = new QTableWidget(0, 4, this);
  GridTrash->setObjectName("GridTrash");
  GridTrash->setHorizontalHeaderLabels({QStringLiteral("姓名"), QStringLiteral("时间"),
                                        QStringLiteral("类别"), QStringLiteral("删除时间")});
  // Single whole-row selection lets selected() use the current row directly as an index into
  // entries_.
  GridTrash->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridTrash->setSelectionMode(QAbstractItemView::SingleSelection);
  GridTrash->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridTrash->verticalHeader()->hide();
  GridTrash->horizontalHeader()->setStretchLastSection(true);
  // The minimum size is 36 widths of one CJK glyph by 16 text lines, so it grows with the grid's
  // font.
  GridTrash->setMinimumSize(GridTrash->fontMetrics().horizontalAdvance(QStringLiteral("国")) * 36,
                            GridTrash->fontMetrics().height() * 16);

  const auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    return b;
  };
  BtnRestore = button("BtnRestore", "恢复");
  BtnPurge = button("BtnPurge", "彻底删除");
  BtnEmpty = button("BtnEmpty", "清空回收站");
  BtnClose = button("BtnClose", "关闭");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnRestore);
  buttons->addWidget(BtnPurge);
  buttons->addWidget(BtnEmpty);
  buttons->addStretch();
  buttons->addWidget(BtnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GridTrash, 1);
  layout->addLayout(buttons);

  connect(BtnRestore, &QPushButton::clicked, this, &TFrmTrash::BtnRestoreClick);
  connect(BtnPurge, &QPushButton::clicked, this, &TFrmTrash::BtnPurgeClick);
  connect(BtnEmpty, &QPushButton::clicked, this, &TFrmTrash::BtnEmptyClick);
  // 关闭 ends the dialog with accept, so exec reports Accepted whatever was done.
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(GridTrash, &QTableWidget::cellDoubleClicked, this, &TFrmTrash::BtnRestoreClick);
  uiFont.ScaleForm(this);
  Reload();
}

void TFrmTrash::Reload() {
  // Even when listing fails, the grid is rebuilt from whatever entries_ holds after the call.
  if (!ListTrash(store_, entries_)) prompter_.Message(store_.LastMessage());
  GridTrash->setRowCount(static_cast<int>(entries_.size()));
  for (int row = 0; row < GridTrash->rowCount(); ++row) {
    const TrashEntry& e = entries_[static_cast<std::size_t>(row)];
    const QString cells[] = {ToQString(e.fields.name), MomentText(e.fields),
                             ToQString(e.fields.className), DeletedText(e.deletedAt)};
    for (int column = 0; column < 4; ++column)
      GridTrash->setItem(row, column, new QTableWidgetItem(cells[column]));
  }
  GridTrash->resizeColumnsToContents();
  // Preselecting the first row lets 恢复 and 彻底删除 work without a click.
  if (!entries_.empty()) GridTrash->selectRow(0);
  const bool any = !entries_.empty();
  BtnRestore->setEnabled(any);
  BtnPurge->setEnabled(any);
  BtnEmpty->setEnabled(any);
  // With 3 entries, for example, the title reads "回收站（3个案例）".
  setWindowTitle(ToQString(kTitle) + QStringLiteral("（%1个案例）").arg(entries_.size()));
}

// A row counts only when it is current, in range and actually selected, because the current row
// can stay set after the selection is cleared. The returned pointer points into entries_ and is
// valid only until the next Reload.
const TrashEntry* TFrmTrash::selected() {
  const int row = GridTrash->currentRow();
  if (row >= 0 && row < static_cast<int>(entries_.size()) &&
      GridTrash->selectionModel()->isRowSelected(row, {}))
    return &entries_[static_cast<std::size_t>(row)];
  prompter_.Message(kMsgChooseEntry);
  return nullptr;
}

void TFrmTrash::BtnRestoreClick() {
  const TrashEntry* e = selected();
  if (!e) return;
  std::string path;
  // RestoreFromTrash returns the case's new id, or a negative number on failure.
  const int id = RestoreFromTrash(store_, e->entry, path);
  TRecordData record;
  if (id < 0)
    prompter_.Message(store_.LastMessage());
  else if (restored_ && store_.LoadCase(id, record))
    restored_(record);
  // Reload runs on success and on failure, so the grid, the buttons and the title follow the
  // store's current trash.
  Reload();
}

void TFrmTrash::BtnPurgeClick() {
  const TrashEntry* e = selected();
  if (!e ||
      !prompter_.Question("注意", "确定要彻底删除“" + e->fields.name + "”吗？删除后无法恢复。",
                          false, QuestionIcon::Warning))
    return;
  if (!PurgeTrashEntry(store_, e->entry)) prompter_.Message(store_.LastMessage());
  Reload();
}

void TFrmTrash::BtnEmptyClick() {
  if (!prompter_.Question("注意", "确定要清空回收站吗？其中的案例将无法恢复。", false,
                          QuestionIcon::Warning))
    return;
  // PurgeTrash reports failure with a negative result.
  if (PurgeTrash(store_) < 0) prompter_.Message(store_.LastMessage());
  Reload();
}

}  // namespace taiyi
