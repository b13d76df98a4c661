#pragma once

#include "load/checks/GrillaRechazos.h"
#include "load/checks/Rechazos.h"

#include <QStringList>
#include <memory>

namespace norvane {

class CopiaPostgres;
class Database;
class SqlQuery;

// One row of Rpt_Rechazos as the data rejections write it.
struct FilaRechazo
{
    QString operador;   // Cod_Usuario_Rpt
    int codigoReporte = 0;
    QString causa;      // Causa_Rechazo: the message without "'"
    qint64 numLinea = 0;
    QStringList columnas; // Col0 to Col9, at most 20 characters each
};

// The per-operator rejection table Rpt_Rechazos: one statement prepared
// once, values bound.
class TablaRechazos
{
public:
    explicit TablaRechazos(const Database &db);
    ~TablaRechazos();
    // Throws DbError.
    void insertar(const FilaRechazo &f);
    // The rows in their order, many per statement where the engine takes
    // them; a statement the database refuses is written again row by row,
    // each undone alone when refused. For each row: empty, or the error
    // of its insert.
    QStringList insertarVarias(const QList<FilaRechazo> &filas);

private:
    // The rows in one copy; false when the copy cannot carry them or the
    // database refused it (undone).
    bool copiarVarias(const QList<FilaRechazo> &filas);
    SqlQuery &sentencia(int filas);
    static void enlazar(SqlQuery &q, const FilaRechazo &f);

    const Database &m_db;
    // Many rows at once on PostgreSQL: made on first use, dropped when the
    // engine cannot copy.
    std::unique_ptr<CopiaPostgres> m_copia;
    bool m_copiaProbada = false;
    std::unique_ptr<SqlQuery> m_insertar;
    std::unique_ptr<SqlQuery> m_lote; // of m_filasLote rows
    int m_filasLote = 0;
    std::unique_ptr<SqlQuery> m_resto; // of m_filasResto rows
    int m_filasResto = 0;
};

// The rejections of a run of one control file (AdicionaGrillaRechazos<XX>
// and AdicionaGrillaRech): each data rejection becomes a row of its file's
// result grid and a row of Rpt_Rechazos (the process log says when that
// insert fails; the grid row stays); each control-file rejection a row of
// the control-file grid, counted once per control-file line. Sets
// ctx.CodReporte to the file's report code at every data rejection.
class RechazosIndividual : public SumideroRechazos
{
public:
    // tabla may be null (no database: grids only).
    RechazosIndividual(GrillasRechazos &grillas, TablaRechazos *tabla);

    void rechazar(LoadContext &ctx, const Rechazo &r) override;
    // The rows of Rpt_Rechazos go in together.
    void rechazarVarios(LoadContext &ctx, const QList<Rechazo> &l) override;
    QString rechazarControl(LoadContext &ctx, qint64 numLinea, const QString &mensaje,
                            const QString &registro) override;

    // The row of Rpt_Rechazos of a rejection (also for a test's eyes).
    static FilaRechazo filaTabla(const QString &operador, const Rechazo &r);

private:
    void enGrilla(LoadContext &ctx, const Rechazo &r);
    static void anotarFalla(LoadContext &ctx, const Rechazo &r, const QString &error);

    GrillasRechazos &m_grillas;
    TablaRechazos *m_tabla;
};

} // namespace norvane
