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
    // Shows the page of the window in front (F1). The help opens over that
    // window, so that a modal window leaves it usable.
    static VentanaAyuda *mostrarPara(QWidget *ventana);
    void cargar(const QString &pagina);
    // F1 in any window of the program, modal ones included, opens its page.
    static void instalarTecla(QObject *dueno);

private:
    QTextBrowser *m_texto = nullptr;
};

} // namespace norvane
