#pragma once

#include "core/export/export_options.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace lorimund {

class graphform;
class Host;
class MenuTree;
class PlotModel;

// "Graphik exportieren": format, size (as on screen, width x height in mm or pixels, or
// true scale per axis), resolution, title line, legend and black and white, with a
// preview of the picture that will be written.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    ExportDialog(graphform &graph, PlotModel &model, const ExportOptions &options, QWidget *parent = nullptr);

    ExportOptions options() const;
    void setOptions(const ExportOptions &options);
    // The preview as last drawn, and the size line under it.
    QImage previewImage() const;
    QString sizeText() const;
    // Draws the preview now (it is otherwise drawn once the changes have settled).
    void updatePreview();

    static QString title() { return QStringLiteral("Graphik exportieren"); }
    // For printing: the window's title, no format and no resolution, "Weiter…" to the
    // print dialog.
    void setForPrinting(const QString &title);

private:
    void changed();
    void unitChanged();

    graphform &graph_;
    PlotModel &model_;
    QComboBox *format_;
    QLabel *formatLabel_, *dpiLabel_;
    bool printing_ = false;
    QRadioButton *screen_, *given_, *scale_;
    QDoubleSpinBox *width_, *height_;
    QComboBox *unit_;
    QDoubleSpinBox *cmX_, *cmY_;
    QSpinBox *dpi_;
    QCheckBox *title_;
    QLineEdit *titleText_;
    QCheckBox *legend_, *blackWhite_;
    QLabel *preview_, *size_;
    QPushButton *save_;
    QTimer previewTimer_;
    ExportOptions hidden_; // the size fields of the unit not shown
};

// "Graphik exportieren…": the dialog with the settings of the last export, then the file
// dialog proposing the entry's name. The settings are kept in the settings file.
void exportGraphic(graphform &graph, PlotModel &model, Host &host, const QString &iniPath, const QString &entryName,
                   QWidget *parent);

// After the dialog: the file dialog with the proposed path, the question before a file
// is replaced, the file written; a failure is reported. True when the file was written.
bool saveGraphic(graphform &graph, PlotModel &model, Host &host, const ExportOptions &options,
                 const QString &proposal);

} // namespace lorimund
