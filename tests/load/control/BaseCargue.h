#pragma once

#include "BaseDePrueba.h"

#include "common/LectorLineas.h"
#include "common/MonitorProceso.h"
#include "db/SqlQuery.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/control/CargueRips.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace norvane::prueba {

// A submission's folder: files written as Windows-1252 text with CR LF.
class CarpetaEnvio
{
public:
    QString ruta(const QString &nombre) const { return m_dir.filePath(nombre); }
    QString carpeta() const { return m_dir.path(); }
    QString escribir(const QString &nombre, const QStringList &lineas, const QByteArray &fin = "\r\n") const
    {
        QFile f(ruta(nombre));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        for (const QString &l : lineas)
            f.write(AWindows1252(l) + fin);
        return f.fileName();
    }

private:
    QTemporaryDir m_dir;
};

// The rows of a grid, each as "number|message".
inline QStringList filasGrilla(const GrillaRechazos &g, int columnaMensaje = 1)
{
    QStringList l;
    for (int f = 1; f < g.filas(); ++f)
        l << g.celda(f, 0) + u'|' + g.celda(f, columnaMensaje);
    return l;
}

// Loads on a real database: an institution 050010000101 (former code
// 05001000011) and the administrator EPS001 of the seed tables, the data
// directory in a folder of the test, the operator OPER1, server date
// 15/06/2008.
class PruebaCargue : public PruebaBD
{
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Cod_Institucion_Ant)",
                 {QStringLiteral("050010000101"), QStringLiteral("IPS PRUEBA"), QStringLiteral("05001"),
                  QStringLiteral("05001000011")});
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio)",
                 {QStringLiteral("050010000201"), QStringLiteral("IPS SEDE DOS"), QStringLiteral("05001")});
    }

    qint64 contar(const QString &sqlCount, const QVariantList &valores = {})
    {
        return db().escalar(sqlCount, valores).toLongLong();
    }
    QVariant fecha(int a, int m, int d) { return db().dialecto().valorFecha(QDate(a, m, d)); }

    ParametrosCarga parametros(int tipoCargue = 1, const QString &letra = QStringLiteral("G"), bool masivo = false)
    {
        ParametrosCarga p;
        p.TipoCargue = tipoCargue;
        p.TipoRipsCargue = letra;
        p.CargueRipsMasivo = masivo;
        p.FechaSistema = QDate(2008, 6, 15);
        p.CodUsuarioActual = QStringLiteral("OPER1");
        p.MunicipioUso = QStringLiteral("05001");
        p.NombreEntidad = QStringLiteral("SECRETARIA DE SALUD DE PRUEBA");
        p.dirDatos = datos.path();
        return p;
    }

    // A run of one control file.
    std::unique_ptr<CargueRips> cargar(const QString &control, const ParametrosCarga &p,
                                       LoadVariant v = LoadVariant::General())
    {
        auto c = std::make_unique<CargueRips>(db(), monitor, p, v);
        QString error;
        EXPECT_TRUE(c->iniciar(&error)) << error.toStdString();
        c->Cargue(control);
        return c;
    }
    std::unique_ptr<CargueRips> cargar(const QString &control) { return cargar(control, parametros()); }

    const QString &pasos() const { return monitor.textoPasos(); }
    const QString &proceso() const { return monitor.textoProceso(); }

    QTemporaryDir datos;
    MonitorSinVentanas monitor;
};

} // namespace norvane::prueba
