/*
 * Copies selected fields of submission lines into six work tables, all under one remission key.
 * The rows of kMapas drive it: a file type is turned into an index, and that index gives the
 * table, the fields to copy and the slot of the prepared INSERT. A run first clears the key's
 * rows, then inserts line by line, and finally refreshes the statistics. Each INSERT is built on
 * first use and kept for the writer's life.
 */
#include "reception/TablasControl.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"
#include "load/checks/LectorCampos.h"
#include "load/checks/ReglasTexto.h"

#include <QVarLengthArray>

namespace norvane {

namespace {

// One work table: the file type that fills it and, in column order after the
// key, the 1-based fields of the line; the last one is the amount.
struct MapaTabla
{
    const char *tipo;
    const char *tabla;
    // The order is that of the table's columns, not of the line: {2, 1, 3, 4, 15} writes field 2
    // first.
    QVarLengthArray<int, 5> campos;
    bool conImporte;
};

const MapaTabla kMapas[] = {
    {"AF", "Rpt_RipsControl_Servicios_Facturados", {1, 5, 17}, true},
    {"US", "Rpt_RipsControl_Usuario", {1, 2}, false},
    {"AP", "Rpt_RipsControl_Procedimiento", {2, 1, 3, 4, 15}, true},
    {"AC", "Rpt_RipsControl_Consulta", {2, 1, 3, 4, 17}, true},
    {"AM", "Rpt_RipsControl_Medicamentos", {2, 1, 3, 4, 14}, true},
    {"AT", "Rpt_RipsControl_Otros_Servicios", {2, 1, 3, 4, 11}, true},
};
// Must remain the position of "US" in kMapas.
constexpr int kUsuarios = 1;
// The name is built from fields 5 to 8, beyond those the map lists.
constexpr int kUltimoCampoUsuario = 8;

int indiceTipo(QStringView tipo)
{
    for (int i = 0; i < 6; ++i)
        if (tipo == QLatin1String(kMapas[i].tipo))
            return i;
    return -1;
}

} // namespace

// Keeps a reference to the database, which must outlive the writer.
EscritorTablasControl::EscritorTablasControl(const Database &db, QString clave)
    : m_db(db), m_clave(std::move(clave))
{
}

// Defined here because destroying the statements needs the full SqlQuery type, which the header
// only declares.
EscritorTablasControl::~EscritorTablasControl() = default;

void EscritorTablasControl::IniciaTablasConsolidado()
{
    for (const MapaTabla &m : kMapas)
        m_db.ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(m.tabla) + QStringLiteral(" WHERE Remision = ?"),
                      {m_clave}, "tablas de control de la recepción");
}

void EscritorTablasControl::analizar()
{
    for (const MapaTabla &m : kMapas)
        m_db.dialecto().analizarTabla(m_db, QLatin1String(m.tabla));
}

SqlQuery &EscritorTablasControl::sentencia(int indice)
{
    std::unique_ptr<SqlQuery> &s = m_sentencias[indice];
    if (!s) {
        // The INSERT names no columns, so the count must match the table: 4 for US (key, two
        // fields, full name), 4 for AF and 6 for AP.
        const qsizetype valores = indice == kUsuarios ? 4 : kMapas[indice].campos.size() + 1;
        QStringList marcas(valores, QStringLiteral("?"));
        s = std::make_unique<SqlQuery>(m_db,
                                       QStringLiteral("INSERT INTO ") + QLatin1String(kMapas[indice].tabla) +
                                           QStringLiteral(" VALUES (") + marcas.join(u',') + u')',
                                       "tablas de control de la recepción");
    }
    return *s;
}

bool EscritorTablasControl::InsertaValoresControl(const QString &tipo, const QString &linea)
{
    const int i = indiceTipo(tipo);
    if (i < 0)
        return false;
    const MapaTabla &m = kMapas[i];
    // Reading stops at the last field needed, for example 17 for AF and 8 for US.
    const int ultimo = i == kUsuarios ? kUltimoCampoUsuario : m.campos.back();
    QVarLengthArray<QString, 17> campos;
    LectorCampos lector(linea);
    for (int n = 0; n < ultimo; ++n)
        campos.append(lector.LeerCampo());
    const auto campo = [&](int n) { return campos[n - 1]; };

    SqlQuery &q = sentencia(i);
    q.bind(m_clave);
    if (i == kUsuarios) {
        // first name, second name, first surname, second surname
        q.bind(campo(1)).bind(campo(2));
        q.bind(QString(campo(7) + u' ' + campo(8) + u' ' + campo(5) + u' ' + campo(6)));
    } else {
        // Stops before the last field, the amount, which is bound separately as a number.
        for (qsizetype k = 0; k + 1 < m.campos.size(); ++k)
            q.bind(campo(m.campos[k]));
        const QString importe = campo(m.campos.back());
        q.bind(esNumero(importe) ? valNumero(importe) : 0.0);
    }
    q.exec();
    return true;
}

} // namespace norvane
