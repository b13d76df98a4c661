/*
 * Builds the code list of the auditor window, moves through it, and reads and stores single
 * auditors. The list is flat text, so an auditor's type follows from where its entry stands and
 * its code is parsed back out of the entry. Loading, lookup and navigation therefore share the two
 * header strings and the layout that starts with an empty entry. Saving works on the database
 * alone, so a list loaded earlier does not reflect it.
 */
#include "contracts/Interventores.h"

#include "db/Database.h"
#include "db/SqlQuery.h"

#include <limits>

namespace norvane::contratos {

namespace {
const QString kSangria = QStringLiteral("   ");
}

// The query's order by type makes one pass enough: a header goes in just before the first code of
// its type. Internal codes 5 and 8 with external code 3 give the empty entry, a header, 5, 8, a
// header at position 4 and 3, so numInternos is 4.
ListaCodigos CargaCodigos(const Database &db)
{
    ListaCodigos l;
    SqlQuery q(db,
               QStringLiteral("SELECT Cod_Interventor, Tipo_Interventor FROM Interventor "
                              "ORDER BY Tipo_Interventor, Cod_Interventor"),
               "auditores");
    q.exec();
    bool interno = false;
    bool externo = false;
    while (q.next()) {
        const int tipo = q.value(1).toInt();
        if (!interno && tipo == 0) {
            l.entradas << kCabeceraInterno;
            interno = true;
        }
        if (!externo && tipo == 1) {
            l.numInternos = int(l.entradas.size());
            l.entradas << kCabeceraExterno;
            externo = true;
        }
        l.entradas << kSangria + QString::number(q.value(0).toLongLong());
    }
    if (!externo)
        l.numInternos = int(l.entradas.size());
    return l;
}

qint64 ValorNumerico(const QString &texto)
{
    int i = 0;
    while (i < texto.size() && texto.at(i) == u' ')
        ++i;
    qint64 v = 0;
    for (; i < texto.size() && texto.at(i).isDigit(); ++i) {
        // Stops while one more digit still fits in 64 bits; the value is then the digits read so
        // far.
        if (v > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        v = v * 10 + texto.at(i).digitValue();
    }
    return v;
}

// Entries without digits count as 0, so a search for 0 stops at the empty entry, position 0 of a
// loaded list.
int BuscarCodigo(const QStringList &entradas, qint64 valor)
{
    for (int i = 0; i < entradas.size(); ++i)
        if (ValorNumerico(entradas.at(i)) == valor)
            return i;
    return -1;
}

int Navegar(const QStringList &e, int p, int boton)
{
    const int n = int(e.size());
    switch (boton) {
    case 0:
        return n - 1;
    case 1:
        // Steps over the external header: from 3, with the header at 4, the result is 5.
        if (p + 1 < n && e.at(p + 1) == kCabeceraExterno)
            return p + 2 < n ? p + 2 : p;
        return p + 1 < n ? p + 1 : p;
    case 2:
        // The tests for moving back look at the entry before p, so positions up to 1 stay where
        // they are. With the external header at 4, position 5 goes to 3; with only external
        // auditors the header is at 1 and position 2 stays.
        if (p <= 1)
            return p;
        if (e.at(p - 1) == kCabeceraInterno)
            return 2;
        if (e.at(p - 1) == kCabeceraExterno)
            return p > 2 ? p - 2 : p;
        return p - 1;
    case 3:
        if (p <= 0)
            return p;
        if (n > 1 && (e.at(1) == kCabeceraInterno || e.at(1) == kCabeceraExterno))
            return n > 2 ? 2 : p;
        return 1;
    default:
        return p;
    }
}

std::optional<Interventor> LeerInterventor(const Database &db, qint64 codigo, int tipo)
{
    SqlQuery q(db,
               QStringLiteral("SELECT Nombre_Interventor FROM Interventor WHERE Cod_Interventor = ? "
                              "AND Tipo_Interventor = ?"),
               "auditor");
    q.bind(codigo).bind(tipo).exec();
    if (!q.next())
        return std::nullopt;
    return Interventor{codigo, tipo, q.value(0).toString()};
}

int TipoElegido(bool interno, bool externo, int tipoCargado)
{
    // An option counts only when it differs from the loaded type; with none loaded (-1) and both
    // set, internal wins.
    if (interno && tipoCargado != 0)
        return 0;
    if (externo && tipoCargado != 1)
        return 1;
    return tipoCargado;
}

void RegistrarInterventor(const Database &db, qint64 codigo, int tipoCargado, int tipoElegido,
                          const QString &nombre)
{
    Transaccion t(db, "registro del auditor");
    QVariant usuario;
    if (tipoElegido != tipoCargado) {
        // The operator must be read before the delete below, which removes the only row this save
        // can take it from.
        SqlQuery antes(db,
                       QStringLiteral("SELECT Cod_Usuario FROM Interventor WHERE Cod_Interventor = ? AND "
                                      "Tipo_Interventor = ?"),
                       "registro del auditor");
        antes.bind(codigo).bind(tipoCargado).exec();
        if (antes.next())
            usuario = antes.value(0);
        db.ejecutar(QStringLiteral("DELETE FROM Interventor WHERE Cod_Interventor = ? AND Tipo_Interventor = ?"),
                    {codigo, tipoCargado}, "registro del auditor");
        db.ejecutar(QStringLiteral("UPDATE Contrato_Institucion_V SET Tipo_Interventor = ? "
                                   "WHERE Cod_Interventor = ? AND Tipo_Interventor = ?"),
                    {tipoElegido, codigo, tipoCargado}, "registro del auditor");
    }
    SqlQuery upd(db,
                 QStringLiteral("UPDATE Interventor SET Nombre_Interventor = ? WHERE Cod_Interventor = ? AND "
                                "Tipo_Interventor = ?"),
                 "registro del auditor");
    upd.bind(nombre).bind(codigo).bind(tipoElegido).exec();
    // No row under the chosen type means a new auditor or one whose type has just changed, so it
    // is inserted.
    if (upd.filasAfectadas() <= 0) {
        if (usuario.isNull())
            usuario = QVariant(QMetaType(QMetaType::QString));
        db.ejecutar(QStringLiteral("INSERT INTO Interventor (Cod_Interventor, Tipo_Interventor, "
                                   "Nombre_Interventor, Cod_Usuario) VALUES (?, ?, ?, ?)"),
                    {codigo, tipoElegido, nombre, usuario}, "registro del auditor");
    } else if (!usuario.isNull()) {
        // Reached only after a type change onto a code that already has a row of the new type; an
        // operator that row already has is kept.
        db.ejecutar(QStringLiteral("UPDATE Interventor SET Cod_Usuario = ? WHERE Cod_Interventor = ? AND "
                                   "Tipo_Interventor = ? AND Cod_Usuario IS NULL"),
                    {usuario, codigo, tipoElegido}, "registro del auditor");
    }
    t.confirmar();
}

} // namespace norvane::contratos
