#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lorimund {

class interform;

// The interval window on screen: three rows of range title, current bounds, standard
// button and the two formula boxes, the buttons below and the status line.
class interformView : public QWidget {
    Q_OBJECT
public:
    explicit interformView(interform &core, QWidget *parent = nullptr);

    // Re-reads the core's state.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    interform &core_;
    std::array<QLabel *, 4> label4_{};
    std::array<QLabel *, 3> nvon_{};
    std::array<QLabel *, 3> nbis_{};
    std::array<QPushButton *, 3> command1_{};
    std::array<QLineEdit *, 3> von_{};
    std::array<QLineEdit *, 3> bis_{};
    QPushButton *command2_ = nullptr;
    QPushButton *command3_ = nullptr;
    QPushButton *command6_ = nullptr;
    QLabel *label11_ = nullptr;
};

} // namespace lorimund
