#include "window/PlotUnit.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "equation/press.h"
#include "plot/pins.h"
#include "plot/play_speed.h"
#include "ui_PlotUnit.h"
#include "window/file_writing.h"
#include "window/plot_animation.h"
#include "window/plot_export.h"
#include "window/plot_presenting.h"
#include "window/plot_view.h"
#include "window/plot_window_module.h"
#include "window/report_commands.h"
#include "window/run_table_file.h"
#include "window/step_player.h"
#include "window/window_action.h"

namespace {

// Writes what the choice asks for: the picture of the plots it names, the
// animation of its steps, or the run as a table. The reason of a failure, else an empty text.
QString SaveChosen(window::TPlotView& plot, const window::TSaveChoice& choice) {
  const std::string path = window::FileNameBytes(choice.Path);
  if (choice.Format == files::TFileFormat::Gif) {
    return window::SavePlotAnimation(
        plot, path, window::ChosenPictureSize(plot, choice.Pixels, choice.Scale, choice.Parts));
  }
  if (const auto picture = window::PictureFormatOf(choice.Format)) {
    return window::SavePlotPicture(
        plot, path, *picture,
        window::ChosenPictureSize(plot, choice.Pixels, choice.Scale, choice.Parts));
  }
  // The shown run's rows, then each pin's.
  std::vector<std::span<const rootfinder::TIterationStep>> runs{plot.Run().Steps};
  for (const auto& pin : plot.Pins()) {
    runs.emplace_back(pin->Run.Steps);
  }
  return window::SaveRunTable(runs, path);
}

// Whether the texts of a picture's layout fit, by its size and parts: the
// answer kept, or weighed now and kept.
using TFitAnswers = std::map<std::tuple<int, int, plot::TPanels, bool>, bool>;

template <class TWeigh>
bool Remembered(TFitAnswers& answers, const window::TPictureSize& size, const TWeigh& weigh) {
  const QSize layout = window::PictureLayout(size);
  const auto key =
      std::make_tuple(layout.width(), layout.height(), size.Parts.Panels, size.Parts.Caption);
  if (const auto known = answers.find(key); known != answers.end()) {
    return known->second;
  }
  return answers.emplace(key, weigh(size)).first->second;
}

}  // namespace

TForm2::TForm2(window::TPlotWindowHost& host, QWidget* parent)
    : QWidget(parent),
      Ui_(std::make_unique<Ui::TForm2>()),
      Host_(host),
      Player_(nullptr),
      ChooseFile_([this](QWidget* parent) {
        // Only the sizes and scales whose picture holds the plot's texts.
        const auto [fits, ahead] = PictureFits();
        return window::ChooseWithDialog(parent, fits, ahead, AnimationFits());
      }) {
  Ui_->setupUi(this);
  // A window of its own beside the main one, which closing the main window
  // closes too.
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_QuitOnClose, false);
  Ui_->Plot->hide();
  connect(Ui_->SaveButton, &QPushButton::clicked, this, &TForm2::SaveButtonClick);
  connect(Ui_->StepSlider, &QSlider::valueChanged, this,
          [this](int value) { ShowSteps(static_cast<std::int32_t>(value)); });
  Player_ = new window::TStepPlayer(*Ui_->StepSlider, this);
  connect(Player_, &window::TStepPlayer::Changed, this, &TForm2::ShowPlaying);
  // Room for the longest speed, so that the slider keeps its length as the
  // speed and the playing mark change.
  Ui_->SpeedValue->setMinimumWidth(Ui_->SpeedValue->fontMetrics().horizontalAdvance(
      QStringLiteral("▶ ") +
      QString::fromStdString(plot::FormatPlaySpeed(plot::TPlaySpeed::WholeRun, 1))));
  SetUpActions();
  SetUpStartMoves();
  EnablePlotControls(false);
}

void TForm2::SetUpActions() {
  window::TPlotView* plot = Ui_->Plot;
  const auto replotAfter = [plot](const std::function<void()>& change) {
    return [plot, change] {
      change();
      plot->replot();
    };
  };
  PlotActions_ = {
      window::AddWindowAction(*this, "FitPathAction", QStringLiteral("Весь путь"),
                              {QKeySequence(Qt::Key_0)}, replotAfter([plot] { plot->FitViews(); })),
      window::AddWindowAction(*this, "WholeIntervalAction", QStringLiteral("Весь интервал"),
                              {QKeySequence(Qt::Key_Home)},
                              replotAfter([plot] { plot->ShowWholeInterval(); })),
      window::AddWindowAction(*this, "ZoomInAction", QStringLiteral("Крупнее"),
                              {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)},
                              replotAfter([plot] { plot->ZoomAboutCentre(0.8); })),
      window::AddWindowAction(*this, "ZoomOutAction", QStringLiteral("Мельче"),
                              {QKeySequence(Qt::Key_Minus)},
                              replotAfter([plot] { plot->ZoomAboutCentre(1.25); })),
      window::AddWindowAction(*this, "StepBackAction", QStringLiteral("Шаг назад"),
                              {QKeySequence(Qt::Key_Left)},
                              [this] { Ui_->StepSlider->setValue(Ui_->StepSlider->value() - 1); }),
      window::AddWindowAction(*this, "StepForwardAction", QStringLiteral("Шаг вперёд"),
                              {QKeySequence(Qt::Key_Right)},
                              [this] { Ui_->StepSlider->setValue(Ui_->StepSlider->value() + 1); }),
      window::AddWindowAction(*this, "FirstStepAction", QStringLiteral("Шаг 0"),
                              {QKeySequence(Qt::CTRL | Qt::Key_Home)},
                              [this] { Ui_->StepSlider->setValue(0); }),
      window::AddWindowAction(*this, "AllStepsAction", QStringLiteral("Все шаги"),
                              {QKeySequence(Qt::Key_End)},
                              [this] {
                                Player_->Stop();
                                Ui_->StepSlider->setValue(Ui_->StepSlider->maximum());
                              }),
      window::AddWindowAction(*this, "PlayAction", QStringLiteral("Пуск и пауза"),
                              {QKeySequence(Qt::Key_Space)}, [this] { Player_->PlayOrPause(); }),
      window::AddWindowAction(*this, "SlowerAction", QStringLiteral("Медленнее"),
                              {QKeySequence(Qt::Key_BracketLeft)}, [this] { Player_->Slower(); }),
      window::AddWindowAction(*this, "FasterAction", QStringLiteral("Быстрее"),
                              {QKeySequence(Qt::Key_BracketRight)}, [this] { Player_->Faster(); }),
      window::AddWindowAction(*this, "FullScreenAction", QStringLiteral("Во весь экран"),
                              {QKeySequence(Qt::Key_F11)}, [this] { ToggleFullScreen(); }),
      window::AddWindowAction(*this, "SaveAction", QStringLiteral("Сохранить…"),
                              {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { SaveButtonClick(); }),
  };
  PlotActions_ << SetUpPinActions();
  for (QAction* action : PlotActions_) {
    action->setEnabled(false);
  }
  SetUpWindowActions();
}

void TForm2::SetUpWindowActions() {
  // The lab report of the latest press, whichever window made it.
  window::AddWindowAction(*this, "ReportAction", QStringLiteral("Отчёт…"),
                          {QKeySequence(Qt::CTRL | Qt::Key_R)},
                          [this] { window::SaveReport(Host_, this); });
  window::AddWindowAction(*this, "PrintAction", QStringLiteral("Печать…"),
                          {QKeySequence(Qt::CTRL | Qt::Key_P)},
                          [this] { window::PrintReport(Host_, this); });
  // The iteration table of the latest press, which the main window opens.
  window::AddWindowAction(*this, "TableAction", QStringLiteral("Таблица итераций"),
                          {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { Host_.OpenTable(); });
  window::AddWindowAction(*this, "CloseAction", QStringLiteral("Закрыть"),
                          {QKeySequence(Qt::Key_Escape)}, [this] {
                            if (isFullScreen()) {
                              ToggleFullScreen();
                            } else {
                              close();
                            }
                          });
  window::AddWindowAction(*this, "HelpAction", QStringLiteral("Справка"),
                          {QKeySequence(Qt::Key_F1)},
                          [this] { Host_.OpenHelp(window::THelpTopic::PlotWindow); });
  Ui_->Plot->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Ui_->Plot, &QWidget::customContextMenuRequested, this, &TForm2::ShowPlotMenu);
}

void TForm2::ShowPlotMenu(const QPoint& position) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto action = [this](const char* name) {
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  };
  menu->addAction(action("FitPathAction"));
  menu->addAction(action("WholeIntervalAction"));
  menu->addSeparator();
  menu->addAction(action("ZoomInAction"));
  menu->addAction(action("ZoomOutAction"));
  menu->addSeparator();
  menu->addAction(action("StartLeftAction"));
  menu->addAction(action("StartRightAction"));
  menu->addSeparator();
  menu->addAction(action("PinAction"));
  menu->addAction(action("UnpinAllAction"));
  menu->addSeparator();
  menu->addAction(action("FullScreenAction"));
  menu->addAction(action("SaveAction"));
  menu->popup(Ui_->Plot->mapToGlobal(position));
}

QList<QAction*> TForm2::SetUpPinActions() {
  // How many runs are pinned, or why one was not, beside the step control.
  // A narrow window breaks a refusal into lines rather than grow; the count
  // always has room for its longest.
  const QFontMetrics metrics = Ui_->PinNote->fontMetrics();
  Ui_->PinNote->setMinimumWidth(
      metrics.horizontalAdvance(QString::fromStdString(plot::FormatPinCount(plot::MaxPins))) +
      2 * metrics.averageCharWidth());
  window::TPlotView* plot = Ui_->Plot;
  PinAction_ = window::AddWindowAction(*this, "PinAction", QStringLiteral("Закрепить"),
                                       {QKeySequence(Qt::Key_P)}, [this, plot] {
                                         ShowPinNote(plot->PinShown());
                                         plot->replot();
                                       });
  return {
      PinAction_,
      window::AddWindowAction(*this, "UnpinAllAction", QStringLiteral("Открепить все"),
                              {QKeySequence(Qt::SHIFT | Qt::Key_P)},
                              [this, plot] {
                                plot->UnpinAll();
                                ShowPinNote(plot::TPinOutcome::Pinned);
                                plot->replot();
                              }),
  };
}

void TForm2::ShowPinNote(plot::TPinOutcome outcome) {
  const std::string refusal = plot::FormatPinRefusal(outcome);
  Ui_->PinNote->setText(QString::fromStdString(
      refusal.empty() ? plot::FormatPinCount(Ui_->Plot->Pins().size()) : refusal));
  // The action says beforehand that it would be refused.
  PinAction_->setToolTip(QString::fromStdString(
      Ui_->Plot->Pins().size() < plot::MaxPins ? std::string("Закрепить показанный прогон (P)")
                                               : plot::FormatPinRefusal(plot::TPinOutcome::Full)));
}

void TForm2::ShowSteps(std::int32_t count) {
  window::TPlotView* plot = Ui_->Plot;
  plot->ShowSteps(count);
  Ui_->StepValue->setText(
      QStringLiteral("%1 из %2").arg(plot->ShownSteps()).arg(plot->StepCount()));
  plot->replot();
}

void TForm2::ShowPlaying() {
  const QString speed = QString::fromStdString(
      plot::FormatPlaySpeed(Player_->Speed(), static_cast<std::int32_t>(Ui_->Plot->StepCount())));
  Ui_->SpeedValue->setText(Player_->Playing() ? QStringLiteral("▶ ") + speed : speed);
}

void TForm2::ToggleFullScreen() {
  if (isFullScreen()) {
    showNormal();
  } else {
    showFullScreen();
  }
}

void TForm2::FitScreenScale() {
  Ui_->Plot->SetScreenScale(
      isFullScreen() && Ui_->Plot->isVisible() ? window::PresentingScale(*Ui_->Plot) : 1.0);
}

void TForm2::resizeEvent(QResizeEvent* event) {
  // The plot has its new size by now: the window's layout is set first.
  QWidget::resizeEvent(event);
  FitScreenScale();
}

void TForm2::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    FitScreenScale();
  }
}

void TForm2::hideEvent(QHideEvent* event) {
  // A closed window plays no more.
  Player_->Stop();
  QWidget::hideEvent(event);
}

// Defined here, where Ui::TForm2 is a complete type, as deleting the object behind Ui_ requires.
TForm2::~TForm2() = default;

void TForm2::ShowPress(window::TSharedPress press) {
  // A new press ends the playing of the last.
  Player_->Stop();
  ++PressesShown_;
  if (press->Run.Steps.empty()) {
    Ui_->Plot->hide();
    Ui_->Hint->setText(QStringLiteral(
        "Последний расчёт не сделал ни одного шага: в отчёте нет итераций, рисовать нечего."));
    Ui_->Hint->show();
    EnablePlotControls(false);
    return;
  }
  Ui_->Plot->ShowRun(
      std::move(press), Host_.Separator(),
      KeepViews_ ? window::TPlotView::TViews::Kept : window::TPlotView::TViews::Fitted);
  ShowPinNote(plot::TPinOutcome::Pinned);
  // A new press shows all its steps.
  ShowAllSteps();
  Ui_->Hint->hide();
  Ui_->Plot->show();
  // The new run's texts may fit another scale.
  FitScreenScale();
  EnablePlotControls(true);
}

void TForm2::ShowAllSteps() {
  const QSignalBlocker quiet(Ui_->StepSlider);
  Ui_->StepSlider->setRange(0, Ui_->Plot->StepCount());
  Ui_->StepSlider->setValue(Ui_->Plot->StepCount());
  Ui_->StepSlider->setTickInterval(std::max(1, Ui_->Plot->StepCount() / 20));
  Ui_->StepValue->setText(
      QStringLiteral("%1 из %2").arg(Ui_->Plot->StepCount()).arg(Ui_->Plot->StepCount()));
  ShowPlaying();
}

void TForm2::EnablePlotControls(bool enabled) {
  Ui_->SaveButton->setEnabled(enabled);
  for (QWidget* widget :
       {static_cast<QWidget*>(Ui_->StepLabel), static_cast<QWidget*>(Ui_->StepSlider),
        static_cast<QWidget*>(Ui_->StepValue), static_cast<QWidget*>(Ui_->SpeedValue)}) {
    widget->setEnabled(enabled);
  }
  for (QAction* action : PlotActions_) {
    action->setEnabled(enabled);
  }
}

void TForm2::SetFileChooser(TFileChooser chooser) { ChooseFile_ = std::move(chooser); }

std::pair<window::TPictureFit, window::TPictureFitsAhead> TForm2::PictureFits() {
  // A picture's texts fit as its layout holds them: the answer for a layout
  // is kept while the dialog weighs what to offer (the screen's size at
  // every scale is one layout of the same parts), and asked anew the next
  // time.
  auto answers = std::make_shared<TFitAnswers>();
  window::TPictureFit fits = [this, answers](const std::optional<QSize>& pixels, double scale,
                                             const plot::TPictureParts& parts) {
    const window::TPictureSize size = window::ChosenPictureSize(*Ui_->Plot, pixels, scale, parts);
    if (!window::CheckPictureSize(size).isEmpty()) {
      return false;
    }
    return Remembered(*answers, size, [this](const window::TPictureSize& weighed) {
      return window::PictureFits(*Ui_->Plot, weighed);
    });
  };
  window::TPictureFitsAhead ahead =
      [this, answers](const std::vector<std::pair<std::optional<QSize>, double>>& pictures,
                      const plot::TPictureParts& parts) {
        answers->clear();
        std::vector<window::TPictureSize> sizes;
        for (const auto& [pixels, scale] : pictures) {
          sizes.push_back(window::ChosenPictureSize(*Ui_->Plot, pixels, scale, parts));
        }
        window::PreparePictureFits(*Ui_->Plot, sizes);
      };
  return {std::move(fits), std::move(ahead)};
}

window::TPictureFit TForm2::AnimationFits() {
  // Each layout's answer kept while the dialog is open.
  auto answers = std::make_shared<TFitAnswers>();
  return [this, answers](const std::optional<QSize>& pixels, double scale,
                         const plot::TPictureParts& parts) {
    return Remembered(*answers, window::ChosenPictureSize(*Ui_->Plot, pixels, scale, parts),
                      [this](const window::TPictureSize& weighed) {
                        return window::KeyFramesFit(*Ui_->Plot, weighed);
                      });
  };
}

void TForm2::SaveButtonClick() {
  const TSaveChoice choice = ChooseFile_(this);
  if (choice.Path.isEmpty()) {
    return;
  }
  // Qt reads a name that is not UTF-8 with U+FFFD in place of its odd bytes,
  // so such a name no longer says which file is meant; any other name is
  // written as its UTF-8 bytes.
  const QString reason =
      choice.Path.contains(QChar::ReplacementCharacter)
          ? QStringLiteral("имя содержит байты, которые не читаются как UTF-8; выберите другое имя")
          : SaveChosen(*Ui_->Plot, choice);
  if (!reason.isEmpty()) {
    const std::string message =
        ("Не удалось сохранить «" + choice.Path + "»: " + reason).toStdString();
    Host_.ReportError(message);
  }
}

// The plot window module's one object, which the main window finds through
// its interface.
class TPlotWindowPlugin : public QObject, public window::TPlotWindowModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ROOTFINDER_PLOT_WINDOW_MODULE_IID)
  Q_INTERFACES(window::TPlotWindowModule)

 public:
  window::TPlotWindow& CreatePlotWindow(window::TPlotWindowHost& host, QWidget* parent) override {
    return *new TForm2(host, parent);
  }
  void SaveReport(window::TPlotWindowHost& host, QWidget* parent) override {
    window::SaveReport(host, parent);
  }
  void PrintReport(window::TPlotWindowHost& host, QWidget* parent) override {
    window::PrintReport(host, parent);
  }
};

#include "PlotUnit.moc"
