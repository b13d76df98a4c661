#pragma once

#include <QList>
#include <QString>

namespace norvane {

enum class TipoEntrada { Menu, Comando, Separador };

// One entry of the main window's menu bar, parents listed before their
// children and in the order they are shown.
struct EntradaMenu
{
    QString nombre; // objectName
    QString titulo; // caption, with its "&" accelerator
    QString padre;  // empty: a menu of the bar
    TipoEntrada tipo = TipoEntrada::Comando;
    bool visibleDiseno = true; // false: hidden for good, no grant shows it
    QString atajo;             // key sequence, portable text ("Ctrl+G")
};

const QList<EntradaMenu> &arbolMenus();

// Name of one element of a menu control array: MnuArcConsolidado(1) is
// "MnuArcConsolidado_1".
QString nombreElemento(const QString &arreglo, int indice);

} // namespace norvane
