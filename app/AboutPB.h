#pragma once
#include <QDialog>
#include <QLabel>

class TAboutPB : public QDialog {
    Q_OBJECT
public:
    explicit TAboutPB(QWidget *parent = nullptr);
    void setDatabasePath(const QString &path); // shown, so that a user knows which file holds the books

private:
    QLabel *lblDatabase;
};
