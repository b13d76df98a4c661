#pragma once

#include "BaseDePrueba.h"

#include "common/LectorLineas.h"
#include "common/MonitorProceso.h"
#include "db/SqlQuery.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/control/CargueRips.h"
#include "load/storage/ColumnasAlmacen.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace norvane::prueba {

// While alive, the calling thread reads files as their permissions say,
// even as the superuser (who reads any file otherwise).
class SinPrivilegioDeLectura
{
public:
    SinPrivilegioDeLectura()
    {
#ifdef Q_OS_LINUX
        if (syscall(SYS_capget, &m_cabecera, m_antes) != 0)
            return;
        __user_cap_data_struct sin[2] = {m_antes[0], m_antes[1]};
        sin[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_cambiado = syscall(SYS_capset, &m_cabecera, sin) == 0;
#endif
    }
    ~SinPrivilegioDeLectura()
    {
#ifdef Q_OS_LINUX
        if (m_cambiado)
            syscall(SYS_capset, &m_cabecera, m_antes);
#endif
    }
    SinPrivilegioDeLectura(const SinPrivilegioDeLectura &) = delete;
    SinPrivilegioDeLectura &operator=(const SinPrivilegioDeLectura &) = delete;

private:
#ifdef Q_OS_LINUX
    __user_cap_header_struct m_cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_antes[2]{};
#endif
    bool m_cambiado = false;
};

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

// A fixture set of tests/fixtures/cargue copied to a folder of the test;
// the path of its control file there.
inline QString copiarConjunto(const QString &carpeta, const QString &control, const CarpetaEnvio &destino)
{
    const QDir origen(qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/cargue/") + carpeta);
    for (const QString &n : origen.entryList(QDir::Files))
        QFile::copy(origen.filePath(n), destino.ruta(n));
    return destino.ruta(control);
}

// Every stored row of the loaded-record tables but its load time, sorted.
inline QStringList filasAlmacenadas(const Database &b)
{
    QSet<QString> tablas;
    for (const MapaTabla &m : todosLosMapas())
        tablas.insert(QLatin1String(m.tabla));
    QStringList filas;
    for (const QString &t : tablas) {
        SqlQuery q(b, QStringLiteral("SELECT * FROM ") + t);
        q.exec();
        while (q.next()) {
            QStringList valores{t};
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                if (r.fieldName(i).compare(QLatin1String("Fecha_Sistema"), Qt::CaseInsensitive) != 0)
                    valores << r.value(i).toString();
            filas << valores.join(u'|');
        }
    }
    filas.sort();
    return filas;
}

// The rows of a query, each as its values joined by "|".
inline QStringList filasConsulta(const Database &b, const QString &sql)
{
    SqlQuery q(b, sql);
    q.exec();
    QStringList filas;
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < q.record().count(); ++i)
            v << q.value(i).toString();
        filas << v.join(u'|');
    }
    return filas;
}

// The rows the provider and administrator fixture sets need (those the
// fixture's own database already holds stay as they are), and a unique
// index by which the database refuses a second consultation of a
// remission.
inline void sembrarEnvios(const Database &b)
{
    for (const auto &[tabla, valores] :
         {std::pair<const char *, QVariantList>{"Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio)",
                                                {QStringLiteral("050010000101"), QStringLiteral("IPS PRUEBA"),
                                                 QStringLiteral("05001")}},
          {"Medicamento (Cod_Medicamento)", {QStringLiteral("19812345")}},
          {"Rips_Remision (Remision, Cod_Remision, Cod_Ips, Fecha_Reporte, Estado)",
           {QStringLiteral("050010000101000123V"), QStringLiteral("000123"), QStringLiteral("050010000101"),
            b.dialecto().valorFecha(QDate(2008, 5, 1)), QStringLiteral("PV")}}}) {
        QStringList marcas;
        for (qsizetype i = 0; i < valores.size(); ++i)
            marcas << QStringLiteral("?");
        try {
            b.ejecutar(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QLatin1String(tabla), marcas.join(u',')),
                       valores);
        } catch (const DbError &) {
            // Already there.
        }
    }
    b.ejecutar(QStringLiteral("CREATE UNIQUE INDEX UX_Prueba_Consulta ON Rips_Consulta (Remision)"));
}

// The files below a folder by their relative paths, with their bytes.
inline QMap<QString, QByteArray> archivosBajo(const QString &carpeta)
{
    QMap<QString, QByteArray> archivos;
    QDirIterator it(carpeta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        archivos.insert(QDir(carpeta).relativeFilePath(ruta), leerArchivo(ruta));
    }
    return archivos;
}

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
