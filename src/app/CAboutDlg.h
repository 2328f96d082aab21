#pragma once

#include <QDialog>

// "About TavrinMC": the icon, the version and the maker's notice, closed with "OK".
class CAboutDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};
