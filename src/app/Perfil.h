#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace norvane {

class Database;

// One row of Perfil_acceso for the operator's category.
struct Concesion
{
    QString codProceso;
    int nivel = 0;
};

// A process code and the menus its grant makes visible, in order, with the
// entry whose tag receives the access level (empty: none).
struct ProcesoMenu
{
    QString codigo;
    QStringList menus;
    QString etiqueta;
};

const QList<ProcesoMenu> &procesosConMenu();

// The entries that only a grant shows: hidden again at every login.
const QStringList &menusOcultables();

// The menus and access levels of the logged-in operator. Rebuilt at every
// login from nothing, so no level of an earlier operator survives a switch.
class Derechos
{
public:
    // Hides every grantable entry and forgets every level.
    void OcultarMenus();
    // Applies one grant; an unknown code (compared exactly, blanks included)
    // does nothing and answers false.
    bool HabilitarOpcion(const QString &codigo, int nivel);
    void aplicar(const QList<Concesion> &concesiones);

    // Visibility of a grantable entry; the other entries keep their own.
    bool visible(const QString &menu) const { return m_visibles.contains(menu); }
    // The level in the entry's tag; 0 when no grant wrote it in this login.
    int nivel(const QString &menu) const { return m_niveles.value(menu, 0); }

private:
    QSet<QString> m_visibles;
    QHash<QString, int> m_niveles;
};

// The grants of a category, in the order the database returns them. A grant
// whose level is not a number is left out and told in errores. Throws DbError
// when the table cannot be read.
QList<Concesion> LeerPerfil(const Database &db, int categoria, QStringList *errores = nullptr);

} // namespace norvane
