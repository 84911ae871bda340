#include "window/HistoryUnit.h"

#include <QListWidget>
#include <QListWidgetItem>
#include <QPushButton>
#include <utility>

#include "ui_HistoryUnit.h"
#include "window/qt_text.h"

TForm4::TForm4(TChoose choose, std::function<void()> clear, QWidget* parent)
    : QWidget(parent),
      Ui_(std::make_unique<Ui::TForm4>()),
      Choose_(std::move(choose)),
      Clear_(std::move(clear)) {
  Ui_->setupUi(this);
  // A window of its own beside the equation window, which closing the
  // main window closes too.
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_QuitOnClose, false);
  connect(Ui_->HistoryList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const int row = Ui_->HistoryList->row(item);
    if (row >= 0 && static_cast<std::size_t>(row) < Entries_.size()) {
      // A copy: the press it makes changes the list shown.
      const equation::THistoryEntry entry = Entries_[static_cast<std::size_t>(row)];
      Choose_(entry);
    }
  });
  connect(Ui_->ClearButton, &QPushButton::clicked, this, [this] { Clear_(); });
  connect(Ui_->CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

TForm4::~TForm4() = default;

void TForm4::ShowHistory(std::span<const equation::THistoryEntry> entries) {
  Entries_.assign(entries.begin(), entries.end());
  QListWidget& list = *Ui_->HistoryList;
  list.clear();
  for (const equation::THistoryEntry& entry : Entries_) {
    const QString label = window::ToQString(equation::HistoryLabel(entry));
    auto* item = new QListWidgetItem(label, &list);
    // A long line is scrolled to; its tip shows it whole.
    item->setToolTip(label);
  }
  if (!Entries_.empty()) {
    list.setCurrentRow(0);
  }
  Ui_->ClearButton->setEnabled(!Entries_.empty());
}
