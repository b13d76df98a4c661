/*
 * Turns the grants of an operator's category into visible menus and access levels. LeerPerfil
 * reads the grants from the database, and Derechos matches each process code against the table in
 * procesosConMenu, collecting entry names and levels. OcultarMenus has to come before aplicar at a
 * login, because aplicar only adds. The names must match those of the menu tree exactly.
 */
#include "app/Perfil.h"

#include "db/Database.h"
#include "db/SqlQuery.h"

namespace norvane {

namespace {
// Latin-1 is enough because the names are plain ASCII.
QStringList lista(std::initializer_list<const char *> nombres)
{
    QStringList l;
    for (const char *n : nombres)
        l << QString::fromLatin1(n);
    return l;
}
} // namespace

// Each code lists the menus above the granted entry as well as the entry itself, since an entry
// cannot be reached while its parent is hidden. Codes with an empty etiqueta show menus, but their
// level is not kept. Codes must stay unique: HabilitarOpcion stops at the first match.
const QList<ProcesoMenu> &procesosConMenu()
{
    static const QList<ProcesoMenu> tabla = {
        {QStringLiteral("2103112"), lista({"Linea00", "MnuArcImportar"}), {}},
        {QStringLiteral("2103122"), lista({"Linea00", "MnuArcImportar"}), {}},
        {QStringLiteral("2103030"), lista({"Linea00", "MnuArcImportar"}), {}},
        {QStringLiteral("2103050"), lista({"Linea00", "MnuArcImportar"}), {}},
        {QStringLiteral("2103160"), lista({"Linea00", "MnuArcImportar", "MnuArcRipsGeneral", "Linea02"}),
         QStringLiteral("MnuArcRipsGeneral")},
        {QStringLiteral("2103200"), lista({"Linea00", "MnuArcImportar", "MnuArcRipsContratado", "Linea02"}),
         QStringLiteral("MnuArcRipsContratado")},
        {QStringLiteral("3103010"), lista({"MnuArcImportar", "MnuAMmExp"}), QStringLiteral("MnuAMmExp")},
        {QStringLiteral("3201000"), lista({"mnuAdmin", "mnuAdmRec"}), QStringLiteral("mnuAdmRec")},
        {QStringLiteral("3202000"), lista({"mnuAdmin", "mnuAdmMov"}), QStringLiteral("mnuAdmMov")},
        {QStringLiteral("3203000"), lista({"mnuAdmin", "mnuAdmDev"}), QStringLiteral("mnuAdmDev")},
        {QStringLiteral("2201000"), lista({"mnuContrat", "mnuContPrestacion"}),
         QStringLiteral("mnuContPrestacion")},
        {QStringLiteral("2205000"), lista({"mnuContrat", "mnuContPort"}), QStringLiteral("mnuContPort")},
        {QStringLiteral("2202000"), lista({"mnuContrat", "mnuContInterv"}), QStringLiteral("mnuContInterv")},
        {QStringLiteral("3401000"), lista({"mnuHerramientas", "mnuHerValida"}),
         QStringLiteral("mnuHerValida")},
        {QStringLiteral("3401001"), lista({"mnuHerramientas", "mnuDetalle"}), QStringLiteral("mnuDetalle")},
        {QStringLiteral("3501000"), lista({"mnuReportes", "mnuRepGeneral"}), QStringLiteral("mnuRepGeneral")},
        {QStringLiteral("3502000"), lista({"mnuReportes", "mnuRepStatRips"}),
         QStringLiteral("mnuRepStatRips")},
        {QStringLiteral("3503000"), lista({"mnuReportes", "mnuRepSaludPub"}),
         QStringLiteral("mnuRepSaludPub")},
    };
    return tabla;
}

// Has to contain each name that procesosConMenu can show. A menu added there but not here would
// not be hidden again when the operator changes.
const QStringList &menusOcultables()
{
    // Linea02 too: it has grants of its own, and a separator left over from
    // the previous operator would show in the Importar menu.
    static const QStringList l = lista({"MnuArcRipsContratado",
                                        "MnuArcRipsGeneral",
                                        "mnuAdmin",
                                        "mnuContrat",
                                        "mnuHerramientas",
                                        "mnuReportes",
                                        "Linea00",
                                        "MnuArcImportar",
                                        "mnuAdmRec",
                                        "mnuAdmMov",
                                        "mnuAdmDev",
                                        "mnuContPrestacion",
                                        "mnuContPort",
                                        "mnuContInterv",
                                        "mnuHerValida",
                                        "mnuDetalle",
                                        "mnuRepGeneral",
                                        "mnuRepStatRips",
                                        "mnuRepSaludPub",
                                        "MnuAMmExp",
                                        "Linea02"});
    return l;
}

// Absence from the set is what hides an entry, so emptying both containers is enough; no menu is
// touched here.
void Derechos::OcultarMenus()
{
    m_visibles.clear();
    m_niveles.clear();
}

// Grant 2103160 with level 2 makes Linea00, MnuArcImportar, MnuArcRipsGeneral and Linea02 visible
// and stores 2 under MnuArcRipsGeneral. A menu shared by several grants is simply inserted again.
bool Derechos::HabilitarOpcion(const QString &codigo, int nivel)
{
    for (const ProcesoMenu &p : procesosConMenu()) {
        if (p.codigo != codigo)
            continue;
        for (const QString &m : p.menus)
            m_visibles.insert(m);
        // insert replaces an earlier value, so if a code is granted twice the last level stands,
        // whether higher or lower.
        if (!p.etiqueta.isEmpty())
            m_niveles.insert(p.etiqueta, nivel);
        return true;
    }
    return false;
}

// Adds to what is already there, and grants with an unknown code are passed over without notice.
void Derechos::aplicar(const QList<Concesion> &concesiones)
{
    for (const Concesion &c : concesiones)
        HabilitarOpcion(c.codProceso, c.nivel);
}

QList<Concesion> LeerPerfil(const Database &db, int categoria, QStringList *errores)
{
    SqlQuery q(db,
               QStringLiteral("SELECT Cod_Proceso, Nivel_Acceso FROM Perfil_acceso WHERE Cod_Categoria = ?"),
               "perfil de acceso");
    // The category is bound as text, not as a number.
    q.bind(QString::number(categoria)).exec();
    QList<Concesion> out;
    while (q.next()) {
        const QString codigo = q.value(0).toString();
        const QVariant nivel = q.value(1);
        bool ok = false;
        // A NULL level skips toInt and leaves ok false, so it is refused like a text that is no
        // number. It does not become level 0, which would still have shown the menus.
        const int n = nivel.isNull() ? 0 : nivel.toInt(&ok);
        if (!ok) {
            if (errores)
                *errores << QStringLiteral("Nivel de acceso no válido para el proceso ") + codigo;
            // One bad row costs only its own grant; the rest of the profile is still read.
            continue;
        }
        out << Concesion{codigo, n};
    }
    return out;
}

} // namespace norvane
