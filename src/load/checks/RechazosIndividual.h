#pragma once

#include "load/checks/GrillaRechazos.h"
#include "load/checks/Rechazos.h"

#include <QStringList>
#include <memory>

namespace norvane {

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

private:
    const Database &m_db;
    std::unique_ptr<SqlQuery> m_insertar;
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
    QString rechazarControl(LoadContext &ctx, qint64 numLinea, const QString &mensaje,
                            const QString &registro) override;

    // The row of Rpt_Rechazos of a rejection (also for a test's eyes).
    static FilaRechazo filaTabla(const QString &operador, const Rechazo &r);

private:
    GrillasRechazos &m_grillas;
    TablaRechazos *m_tabla;
};

} // namespace norvane
