#pragma once
#include <QDialog>

class TAboutPB : public QDialog {
    Q_OBJECT
public:
    explicit TAboutPB(QWidget *parent = nullptr);
};
