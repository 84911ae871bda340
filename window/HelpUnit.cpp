/*
 * Shows help pages in a browser and wires its buttons and keys. The browser's own history drives
 * back and forward, and its signals enable each button only while there is a page to go to.
 */
#include "window/HelpUnit.h"

#include <QKeySequence>
#include <QPushButton>

#include "ui_HelpUnit.h"
#include "window/help_browser.h"
#include "window/window_action.h"

THelpForm::THelpForm(QWidget* parent) : QWidget(parent), Ui_(std::make_unique<Ui::THelpForm>()) {
  Ui_->setupUi(this);
  // A window of its own beside the main one, which closing the main window
  // closes too.
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_QuitOnClose, false);
  window::THelpBrowser* browser = Ui_->Browser;
  connect(Ui_->BackButton, &QPushButton::clicked, browser, &QTextBrowser::backward);
  connect(Ui_->ForwardButton, &QPushButton::clicked, browser, &QTextBrowser::forward);
  connect(Ui_->ContentsButton, &QPushButton::clicked, this,
          [this] { ShowTopic(window::THelpTopic::Contents); });
  connect(browser, &QTextBrowser::backwardAvailable, Ui_->BackButton, &QWidget::setEnabled);
  connect(browser, &QTextBrowser::forwardAvailable, Ui_->ForwardButton, &QWidget::setEnabled);
  // Nothing has been visited yet and the signals come only as the browser moves, so the first
  // state is set by hand.
  Ui_->BackButton->setEnabled(false);
  Ui_->ForwardButton->setEnabled(false);
  window::AddWindowAction(*this, "CloseAction", QStringLiteral("Закрыть"),
                          {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)},
                          [this] { close(); });
}

THelpForm::~THelpForm() = default;

void THelpForm::ShowTopic(window::THelpTopic topic) {
  const QUrl page = window::HelpPage(topic);
  // A page already shown is not loaded again, which keeps the reader's place on it.
  if (Ui_->Browser->source() != page) {
    Ui_->Browser->setSource(page);
  }
  Ui_->Browser->setFocus();
}
