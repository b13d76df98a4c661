#pragma once

#include <QDialog>

class QTextBrowser;

namespace norvane {

// The program's help: the HTML page of the help file in use.
class VentanaAyuda : public QDialog
{
    Q_OBJECT
public:
    explicit VentanaAyuda(QWidget *parent = nullptr);

    // Shows the page of AyudaActual(), reusing the open window.
    static VentanaAyuda *mostrar(QWidget *parent);
    void cargar(const QString &pagina);

private:
    QTextBrowser *m_texto = nullptr;
};

} // namespace norvane
