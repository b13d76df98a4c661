#include "PruebaAlmacen.h"

#include "db/CopiaPostgres.h"
#include "db/TransaccionEscritura.h"
#include "load/storage/AlmacenRegistros.h"
#include "load/storage/ControlUnicidad.h"

#include <QThread>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <functional>

using namespace norvane;
using namespace norvane::prueba;

namespace {

constexpr Estructura IPS = Estructura::IPS;

const QString kUrgencia = u"F0001,050010000101,CC,1020304050,16/03/2008,14:35,,1,J069,,,,1,1,,,"_qs;
const QString kConsulta = u"F0001,050010000101,CC,1020304050,16/03/2008,,%1,10,13,J069,,,,1,25000,0,25000"_qs;

// The key the emergency check builds.
ResultadoRegistro urgencia(qint64 linea = 1)
{
    ResultadoRegistro r = resultadoDe(TipoArchivo::AU, IPS, 17, kUrgencia, kRemIps, linea);
    r.clave = {{QLatin1String("Cod_IPS"), u"050010000101"_qs},
               {QLatin1String("Num_Factura"), u"F0001"_qs},
               {QLatin1String("Tipo_Documento"), u"cc"_qs},
               {QLatin1String("Num_Documento"), u"1020304050"_qs},
               {QLatin1String("Fecha_Ingreso"), u"16/03/2008"_qs, TipoTermino::Fecha},
               {QLatin1String("Hora_Ingreso"), u"14:35"_qs, TipoTermino::Hora}};
    return r;
}

ResultadoRegistro consulta(const QString &codigo)
{
    ResultadoRegistro r = resultadoDe(TipoArchivo::AC, IPS, 17, kConsulta.arg(codigo));
    r.clave = {{QLatin1String("Cod_IPS"), u"050010000101"_qs},
               {QLatin1String("Num_Factura"), u"F0001"_qs},
               {QLatin1String("Cod_Consulta"), codigo}};
    return r;
}

class Duplicados : public PruebaAlmacen
{
protected:
    // Stores the record once in a run of its own with that letter.
    Almacenamiento cargar(const ResultadoRegistro &r, const QString &letra = u"G"_qs,
                          LoadVariant v = LoadVariant::General())
    {
        return unRegistro(contexto(parametros(letra == u"C"_qs ? 3 : 1, letra), v),
                          [&](AlmacenRegistros &a) { return a.AdicionaAceptados(r); });
    }

    // The records as the lines of one file, each in its record frame: what
    // became of each.
    static QList<Almacenamiento> archivo(LoadContext &ctx, const QList<ResultadoRegistro> &registros,
                                         bool porLotes = true)
    {
        AlmacenRegistros almacen(ctx, porLotes);
        almacen.iniciarArchivo();
        QList<Almacenamiento> destinos;
        for (const ResultadoRegistro &r : registros) {
            almacen.iniciarRegistro();
            destinos << almacen.AdicionaAceptados(r);
            almacen.terminarRegistro();
        }
        almacen.terminarArchivo();
        return destinos;
    }

    // An invoice of the test provider listed under the remission.
    void listar(const QString &remision, const QString &numero)
    {
        db().ejecutar(u"INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura) "
                      "VALUES (?, '050010000101', ?)"_qs,
                      {remision, numero});
    }

    // PostgreSQL: the rows and index entries that the statements of this
    // transaction have read from the invoices and emergencies tables.
    qint64 filasVisitadas()
    {
        return db().escalar(u"SELECT COALESCE(SUM(pg_stat_get_xact_tuples_returned(c.oid)), 0) FROM pg_class c "
                            "LEFT JOIN pg_index i ON i.indexrelid = c.oid "
                            "WHERE COALESCE(i.indrelid, c.oid) IN ('rips_urgencia'::regclass, "
                            "'rips_servicios_facturados'::regclass)"_qs)
            .toLongLong();
    }

    // The control of one record run by hand: a record it answers not stored
    // is inserted (the remission and the key's second term bound to
    // `insercion`) and registered.
    Unicidad controlar(ControlUnicidad &control, const MapaTabla &mapa, const ResultadoRegistro &r,
                       const QString &insercion)
    {
        const Unicidad u = control.ControlaUnicidad(mapa, r.clave, r, nullptr);
        if (u == Unicidad::NoAlmacenado) {
            db().ejecutar(insercion, {kRemIps, r.clave.at(1).valor});
            control.registrar(false);
        }
        return u;
    }
};

// The stored letter meets the run's letter.
TEST_P(Duplicados, TablaDeLetras)
{
    struct Caso
    {
        QString almacenada; // "" stands for NULL
        QString entrante;
        QString resultado;
        Almacenamiento destino;
    };
    const QList<Caso> casos = {
        {u"G"_qs, u"G"_qs, u"G"_qs, Almacenamiento::Repetido},
        {u"G"_qs, u"C"_qs, u"C"_qs, Almacenamiento::Actualizado},
        {u"G"_qs, u"U"_qs, u"U"_qs, Almacenamiento::Actualizado},
        {u"C"_qs, u"C"_qs, u"C"_qs, Almacenamiento::Repetido},
        {u"C"_qs, u"G"_qs, u"C"_qs, Almacenamiento::Repetido},
        {u"C"_qs, u"U"_qs, u"U"_qs, Almacenamiento::Actualizado},
        {u"U"_qs, u"C"_qs, u"C"_qs, Almacenamiento::Actualizado},
        {u"U"_qs, u"G"_qs, u"U"_qs, Almacenamiento::Repetido},
        {u"U"_qs, u"U"_qs, u"U"_qs, Almacenamiento::Repetido},
        {QString(), u"C"_qs, QString(), Almacenamiento::Repetido},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString(c.almacenada + u'>' + c.entrante).toStdString());
        db().ejecutar(u"DELETE FROM Rips_Urgencia"_qs);
        ASSERT_EQ(cargar(urgencia()), Almacenamiento::Insertado);
        // A second row of the same key.
        db().ejecutar(u"INSERT INTO Rips_Urgencia SELECT * FROM Rips_Urgencia"_qs);
        db().ejecutar(u"UPDATE Rips_Urgencia SET Tipo_RIPS = ?"_qs,
                      {c.almacenada.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(c.almacenada)});
        rechazos.filas.clear();
        monitor.reiniciarContadores();
        EXPECT_EQ(cargar(urgencia(7), c.entrante), c.destino);
        EXPECT_EQ(contar(u"Rips_Urgencia"_qs), 2);
        // Every stored row of the key takes the letter.
        SqlQuery q(db(), u"SELECT Tipo_RIPS FROM Rips_Urgencia"_qs);
        q.exec();
        while (q.next())
            EXPECT_EQ(q.value(0).toString(), c.resultado);
        const bool insertado = c.destino == Almacenamiento::Actualizado;
        EXPECT_EQ(monitor.contador(MonitorProceso::Insertados), insertado ? 1 : 0);
        EXPECT_EQ(monitor.contador(MonitorProceso::Repetidos), insertado ? 0 : 1);
        EXPECT_EQ(monitor.contador(MonitorProceso::Rechazados), 0);
        ASSERT_EQ(rechazos.filas.size(), 1);
        EXPECT_EQ(rechazos.filas.at(0).mensaje, u"Registro Ya Reportado"_qs);
        EXPECT_EQ(rechazos.filas.at(0).tipo, TipoArchivo::AU);
        EXPECT_EQ(rechazos.filas.at(0).numLinea, 7);
    }
}

// Which tables are looked up, by the load's policy.
TEST_P(Duplicados, TablasControladasYExentas)
{
    struct Caso
    {
        QString nombre;
        ResultadoRegistro r;
        QString tabla;
        LoadVariant variante;
        qint64 filas; // rows after loading the record twice
    };
    ResultadoRegistro procedimiento =
        resultadoDe(TipoArchivo::AP, IPS, 15, u"F1,IPS1,CC,1,16/03/2008,,902210,1,1,1,A09,,,1,100"_qs);
    procedimiento.clave = {{QLatin1String("Num_Factura"), u"F1"_qs}};
    ResultadoRegistro totales =
        resultadoDe(TipoArchivo::AF, Estructura::EAS, 17, u"EPS001,2008,3,1,2,3,4,5,6,7,8,9,10,11,12,13,14"_qs);
    totales.clave = {{QLatin1String("Cod_EAS"), u"EPS001"_qs},
                     {QLatin1String("Ano"), u"2008"_qs, TipoTermino::Numero},
                     {QLatin1String("Mes"), u"3"_qs, TipoTermino::Numero}};
    ResultadoRegistro usuario = resultadoDe(TipoArchivo::US, IPS, 14, u"CC,1,EPS001,1,A,,B,,30,1,M,05,001,U"_qs);
    usuario.clave = {{QLatin1String("Tipo_Documento"), u"CC"_qs}, {QLatin1String("Num_Documento"), u"1"_qs}};
    const QList<Caso> casos = {
        {u"consulta"_qs, consulta(u"010101"_qs), u"Rips_Consulta"_qs, LoadVariant::General(), 1},
        // A stored consultation whose code starts with 89 is no earlier copy.
        {u"consulta 89"_qs, consulta(u"890201"_qs), u"Rips_Consulta"_qs, LoadVariant::General(), 2},
        {u"consulta consolidada"_qs, consulta(u"010101"_qs), u"Rips_Consulta"_qs, LoadVariant::Consolidada(), 2},
        {u"urgencia sin control"_qs, urgencia(), u"Rips_Urgencia"_qs, LoadVariant::SinControlDuplicados(), 2},
        {u"urgencia consolidada"_qs, urgencia(), u"Rips_Urgencia"_qs, LoadVariant::Consolidada(), 1},
        {u"procedimiento"_qs, procedimiento, u"Rips_Procedimiento"_qs, LoadVariant::General(), 2},
        {u"totales"_qs, totales, u"Rips_Totales"_qs, LoadVariant::General(), 1},
        {u"usuario"_qs, usuario, u"Rips_Usuario"_qs, LoadVariant::General(), 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        db().ejecutar(u"DELETE FROM "_qs + c.tabla);
        rechazos.filas.clear();
        cargar(c.r, u"G"_qs, c.variante);
        cargar(c.r, u"G"_qs, c.variante);
        EXPECT_EQ(contar(c.tabla), c.filas);
        // A found copy of the administrator totals gets no rejection row.
        const bool rechazo = c.filas == 1 && c.tabla != u"Rips_Totales"_qs;
        EXPECT_EQ(rechazos.filas.size(), rechazo ? 1 : 0);
    }

    // A user is a copy only of a user of the same remission.
    ResultadoRegistro otraRemision = usuario;
    otraRemision.remision = u"050010000101000999"_qs;
    EXPECT_EQ(cargar(otraRemision), Almacenamiento::Insertado);
    EXPECT_EQ(contar(u"Rips_Usuario"_qs), 2);
}

// Within one file a copy the file itself stored is found too, and a
// consultation whose code never counts as a copy is stored again.
TEST_P(Duplicados, CopiasDelMismoArchivo)
{
    const QList<Almacenamiento> destinos =
        archivo(contexto(), {urgencia(1), urgencia(2), consulta(u"890201"_qs), consulta(u"890201"_qs),
                             consulta(u"010101"_qs), consulta(u"010101"_qs)});
    EXPECT_EQ(destinos, (QList<Almacenamiento>{Almacenamiento::Insertado, Almacenamiento::Repetido,
                                               Almacenamiento::Insertado, Almacenamiento::Insertado,
                                               Almacenamiento::Insertado, Almacenamiento::Repetido}));
    EXPECT_EQ(contar(u"Rips_Urgencia"_qs), 1);
    EXPECT_EQ(contar(u"Rips_Consulta"_qs), 3);
    EXPECT_EQ(rechazos.mensajes(), QStringList(2, u"Registro Ya Reportado"_qs));
    EXPECT_EQ(monitor.contador(MonitorProceso::Repetidos), 2);
}

// The invoices of the record's remission, read at once, answer for their
// groups as the database does record by record: invoices listed or not,
// listed in another letter case, holding copies, rows of a validation in
// progress, other keys or consultations that are never copies.
TEST_P(Duplicados, FacturasDeLaRemisionRespondenComoLaBase)
{
    using A = Almacenamiento;
    struct Caso
    {
        QString nombre;
        std::function<void()> antes; // rows stored by earlier runs
        QList<ResultadoRegistro> archivo;
        QList<Almacenamiento> destinos;
    };
    ResultadoRegistro otraFecha =
        resultadoDe(TipoArchivo::AU, IPS, 17, QString(kUrgencia).replace(u"16/03"_qs, u"17/03"_qs), kRemIps, 2);
    otraFecha.clave = urgencia().clave;
    otraFecha.clave[4].valor = u"17/03/2008"_qs;
    const QList<Caso> casos = {
        {u"nada almacenado"_qs, [] {}, {urgencia(1), urgencia(2)}, {A::Insertado, A::Repetido}},
        {u"copia almacenada"_qs,
         [&] { cargar(urgencia()); },
         {urgencia(1), otraFecha},
         {A::Repetido, A::Insertado}},
        {u"copia en validación"_qs,
         [&] {
             cargar(urgencia());
             db().ejecutar(u"UPDATE Rips_Urgencia SET Tipo_RIPS = 'V'"_qs);
         },
         {urgencia(1), urgencia(2)},
         {A::Insertado, A::Repetido}},
        {u"otra clave almacenada"_qs,
         [&] { cargar(otraFecha); },
         {urgencia(1), otraFecha},
         {A::Insertado, A::Repetido}},
        {u"consulta que nunca es copia"_qs,
         [&] { cargar(consulta(u"890201"_qs)); },
         {consulta(u"010101"_qs), consulta(u"010101"_qs)},
         {A::Insertado, A::Repetido}},
        {u"consulta almacenada"_qs,
         [&] { cargar(consulta(u"010101"_qs)); },
         {consulta(u"010101"_qs)},
         {A::Repetido}},
    };
    for (const QString &factura : {QString(), u"F0001"_qs, u"f0001"_qs}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(QString(c.nombre + u' ' + factura).toStdString());
            for (const char *t : {"Rips_Urgencia", "Rips_Consulta", "Rips_Servicios_Facturados"})
                db().ejecutar(u"DELETE FROM "_qs + QLatin1String(t));
            if (!factura.isEmpty())
                listar(kRemIps, factura);
            c.antes();
            EXPECT_EQ(archivo(contexto(), c.archivo), c.destinos);
        }
    }
}

// An invoice of the invoices file is a copy of a stored invoice of its
// provider under any remission. Read at once for the provider, the stored
// invoices answer as the database does: invoices stored or not, under
// another remission or provider, in another letter case, in a validation in
// progress, outside ASCII (left to the database, which may fold them); and a
// first load sends no statement per invoice.
TEST_P(Duplicados, FacturasDelArchivoRespondenComoLaBase)
{
    using A = Almacenamiento;
    const QString otraRem = u"050010000101000999"_qs;
    auto factura = [](const QString &numero, qint64 linea = 1, const QString &rem = kRemIps) {
        ResultadoRegistro r = resultadoDe(TipoArchivo::AF, IPS, 17,
                                          u"050010000101,IPS PRUEBA,NI,890900123,"_qs + numero +
                                              u",15/05/2008,01/05/2008,31/05/2008,EPS001,EPS UNO,,,,0,0,0,150000"_qs,
                                          rem, linea);
        r.clave = {{QLatin1String("Cod_IPS"), u"050010000101"_qs}, {QLatin1String("Num_Factura"), numero}};
        return r;
    };
    // Whether this database takes Ñ and ñ for the same letter.
    listar(otraRem, u"FÑ01"_qs);
    const bool pliegaTodo =
        db().escalar(u"SELECT COUNT(*) FROM Rips_Servicios_Facturados WHERE Num_Factura = ?"_qs, {u"Fñ01"_qs}).toInt() > 0;
    struct Caso
    {
        QString nombre;
        QList<std::tuple<QString, QString, QString>> almacenadas; // remission, provider, number
        QString letra;                                            // of the stored rows
        QList<ResultadoRegistro> archivo;
        QList<Almacenamiento> destinos;
    };
    const QString ips = u"050010000101"_qs;
    const QList<Caso> casos = {
        {u"nada almacenado"_qs, {}, {}, {factura(u"F0001"_qs, 1), factura(u"F0001"_qs, 2), factura(u"F0002"_qs, 3)},
         {A::Insertado, A::Repetido, A::Insertado}},
        {u"en otra remisión"_qs, {{otraRem, ips, u"F0001"_qs}}, {}, {factura(u"F0001"_qs), factura(u"F0002"_qs)},
         {A::Repetido, A::Insertado}},
        {u"en la remisión"_qs, {{kRemIps, ips, u"F0002"_qs}}, {}, {factura(u"F0001"_qs), factura(u"F0002"_qs)},
         {A::Insertado, A::Repetido}},
        {u"otra caja de letra"_qs, {{kRemIps, ips, u"f0001"_qs}}, {}, {factura(u"F0001"_qs)}, {A::Repetido}},
        {u"en validación"_qs, {{otraRem, ips, u"F0001"_qs}}, u"V"_qs, {factura(u"F0001"_qs, 1), factura(u"F0001"_qs, 2)},
         {A::Insertado, A::Repetido}},
        {u"de otro prestador"_qs, {{otraRem, u"050010000201"_qs, u"F0001"_qs}}, {}, {factura(u"F0001"_qs)},
         {A::Insertado}},
        {u"fuera de ASCII"_qs, {{otraRem, ips, u"FÑ01"_qs}}, {}, {factura(u"Fñ01"_qs), factura(u"F0001"_qs)},
         {pliegaTodo ? A::Repetido : A::Insertado, A::Insertado}},
        {u"otra almacenada fuera de ASCII"_qs, {{otraRem, ips, u"FÑ01"_qs}, {otraRem, ips, u"F0002"_qs}}, {},
         {factura(u"F0001"_qs), factura(u"F0002"_qs)}, {A::Insertado, A::Repetido}},
    };
    for (const bool porLotes : {false, true}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(QString(c.nombre + (porLotes ? u" por lotes"_qs : u""_qs)).toStdString());
            db().ejecutar(u"DELETE FROM Rips_Servicios_Facturados"_qs);
            for (const auto &[rem, prestador, numero] : c.almacenadas)
                db().ejecutar(u"INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Tipo_RIPS) "
                              "VALUES (?, ?, ?, ?)"_qs,
                              {rem, prestador, numero, c.letra.isEmpty() ? u"G"_qs : c.letra});
            EXPECT_EQ(archivo(contexto(), c.archivo, porLotes), c.destinos);
        }
    }

    // A first load of many invoices: two reads, no probe per invoice; a
    // stored copy costs one read of the provider's keys.
    for (const bool copia : {false, true}) {
        SCOPED_TRACE(copia);
        db().ejecutar(u"DELETE FROM Rips_Servicios_Facturados"_qs);
        if (copia)
            listar(otraRem, u"F0007"_qs);
        LoadContext &ctx = contexto();
        ControlUnicidad control(ctx);
        control.iniciarArchivo();
        const MapaTabla &mapa = *mapaTabla(TipoArchivo::AF, IPS);
        int repetidas = 0;
        for (int i = 0; i < 200; ++i) {
            const ResultadoRegistro r = factura(u"F%1"_qs.arg(i % 100, 4, 10, QLatin1Char('0')), i + 1);
            repetidas += controlar(control, mapa, r,
                                   u"INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura) "
                                   "VALUES (?, '050010000101', ?)"_qs) != Unicidad::NoAlmacenado;
        }
        EXPECT_EQ(repetidas, copia ? 101 : 100);
        EXPECT_EQ(control.sentencias(), copia ? 3 : 2);
    }
}

// The users of a remission that holds rows are read at once: a stored
// copy answers as the database does (letters, NULL letter, two rows that
// disagree, rows in validation, another remission, other letter case,
// documents outside ASCII, stored before or by the file itself), and a
// reload with the same letter sends no statement per user.
TEST_P(Duplicados, UsuariosDeLaRemisionLeidosDeUnaVez)
{
    using A = Almacenamiento;
    auto usuario = [](const QString &tipo, const QString &numero, qint64 linea = 1) {
        ResultadoRegistro r = resultadoDe(TipoArchivo::US, IPS, 14,
                                          tipo + u',' + numero + u",EPS001,1,A,,B,,30,1,M,05,001,U"_qs, kRemIps, linea);
        r.clave = {{QLatin1String("Tipo_Documento"), tipo}, {QLatin1String("Num_Documento"), numero}};
        return r;
    };
    const QString otraRem = u"050010000101000999"_qs;
    // Whether this database takes Ñ and ñ for the same letter.
    db().ejecutar(u"INSERT INTO Rips_Usuario (Remision, Tipo_Documento, Num_Documento) VALUES (?, 'CC', 'Ñ1')"_qs,
                  {kRemIps});
    const bool pliegaTodo =
        db().escalar(u"SELECT COUNT(*) FROM Rips_Usuario WHERE Num_Documento = ?"_qs, {u"ñ1"_qs}).toInt() > 0;
    struct Caso
    {
        QString nombre;
        QList<std::tuple<QString, QString, QString, QString>> almacenados; // remission, type, number, letter ("" NULL)
        QString entrante;
        QList<ResultadoRegistro> archivo;
        QList<Almacenamiento> destinos;
        QStringList letras; // of the stored rows of CC 1 afterwards, sorted
    };
    const QList<Caso> casos = {
        {u"misma letra"_qs, {{kRemIps, u"CC"_qs, u"1"_qs, u"G"_qs}}, u"G"_qs, {usuario(u"CC"_qs, u"1"_qs)},
         {A::Repetido}, {u"G"_qs}},
        {u"sube la letra"_qs, {{kRemIps, u"CC"_qs, u"1"_qs, u"G"_qs}}, u"C"_qs,
         {usuario(u"CC"_qs, u"1"_qs, 1), usuario(u"cc"_qs, u"1"_qs, 2)}, {A::Actualizado, A::Repetido}, {u"C"_qs}},
        {u"letra nula"_qs, {{kRemIps, u"CC"_qs, u"1"_qs, QString()}}, u"C"_qs, {usuario(u"CC"_qs, u"1"_qs)},
         {A::Repetido}, {QString()}},
        // The database picks one of the two rows: U leaves both, C takes U.
        {u"dos filas que no coinciden"_qs, {{kRemIps, u"CC"_qs, u"1"_qs, u"U"_qs}, {kRemIps, u"cc"_qs, u"1"_qs, u"C"_qs}},
         u"U"_qs, {usuario(u"CC"_qs, u"1"_qs)}, {}, {}},
        {u"en validación"_qs, {{kRemIps, u"CC"_qs, u"1"_qs, u"V"_qs}, {kRemIps, u"CC"_qs, u"2"_qs, u"G"_qs}}, u"G"_qs,
         {usuario(u"CC"_qs, u"1"_qs, 1), usuario(u"CC"_qs, u"1"_qs, 2)}, {A::Insertado, A::Repetido}, {u"G"_qs, u"V"_qs}},
        {u"otra remisión"_qs, {{otraRem, u"CC"_qs, u"1"_qs, u"G"_qs}, {kRemIps, u"CC"_qs, u"2"_qs, u"G"_qs}}, u"G"_qs,
         {usuario(u"CC"_qs, u"1"_qs)}, {A::Insertado}, {u"G"_qs}},
        {u"fuera de ASCII"_qs, {{kRemIps, u"CC"_qs, u"Ñ1"_qs, u"G"_qs}, {kRemIps, u"CC"_qs, u"1"_qs, u"G"_qs}}, u"G"_qs,
         {usuario(u"CC"_qs, u"1"_qs), usuario(u"CC"_qs, u"ñ1"_qs, 2)},
         {A::Repetido, pliegaTodo ? A::Repetido : A::Insertado}, {u"G"_qs}},
        {u"fuera de ASCII en el archivo"_qs, {}, u"G"_qs,
         {usuario(u"CC"_qs, u"Ñ1"_qs), usuario(u"CC"_qs, u"ñ1"_qs, 2)},
         {A::Insertado, pliegaTodo ? A::Repetido : A::Insertado}, {}},
        {u"fuera de ASCII en el archivo, con filas"_qs, {{kRemIps, u"CC"_qs, u"1"_qs, u"G"_qs}}, u"G"_qs,
         {usuario(u"CC"_qs, u"Ñ1"_qs), usuario(u"CC"_qs, u"ñ1"_qs, 2)},
         {A::Insertado, pliegaTodo ? A::Repetido : A::Insertado}, {u"G"_qs}},
    };
    for (const bool porLotes : {false, true}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(QString(c.nombre + (porLotes ? u" por lotes"_qs : u""_qs)).toStdString());
            db().ejecutar(u"DELETE FROM Rips_Usuario"_qs);
            for (const auto &[rem, tipo, numero, letra] : c.almacenados)
                db().ejecutar(u"INSERT INTO Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_RIPS) "
                              "VALUES (?, ?, ?, ?)"_qs,
                              {rem, tipo, numero, letra.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(letra)});
            const QList<Almacenamiento> destinos =
                archivo(contexto(parametros(c.entrante == u"C"_qs ? 3 : 1, c.entrante)), c.archivo, porLotes);
            QStringList letras;
            SqlQuery q(db(), u"SELECT Tipo_RIPS FROM Rips_Usuario WHERE Remision = ? AND Num_Documento = '1'"_qs);
            q.bind(kRemIps).exec();
            while (q.next())
                letras << q.value(0).toString();
            letras.sort();
            if (c.destinos.isEmpty()) {
                const bool tomoU = destinos == QList<Almacenamiento>{A::Actualizado};
                EXPECT_TRUE(tomoU || destinos == QList<Almacenamiento>{A::Repetido});
                EXPECT_EQ(letras, tomoU ? (QStringList{u"U"_qs, u"U"_qs}) : (QStringList{u"C"_qs, u"U"_qs}));
            } else {
                EXPECT_EQ(destinos, c.destinos);
                EXPECT_EQ(letras, c.letras);
            }
        }
    }

    // A reload of many users in the run's letter: one probe of the group
    // and one read of its keys.
    db().ejecutar(u"DELETE FROM Rips_Usuario"_qs);
    for (int i = 0; i < 100; ++i)
        db().ejecutar(u"INSERT INTO Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_RIPS) "
                      "VALUES (?, 'CC', ?, 'G')"_qs,
                      {kRemIps, QString::number(1000 + i)});
    LoadContext &ctx = contexto();
    ControlUnicidad control(ctx);
    control.iniciarArchivo();
    const MapaTabla &mapa = *mapaTabla(TipoArchivo::US, IPS);
    int repetidos = 0;
    for (int i = 0; i < 100; ++i) {
        ResultadoRegistro r = usuario(u"CC"_qs, QString::number(1000 + i), i + 1);
        r.clave.append({QLatin1String("Remision"), kRemIps});
        repetidos += control.ControlaUnicidad(mapa, r.clave, r, nullptr) == Unicidad::Repetido;
    }
    EXPECT_EQ(repetidos, 100);
    EXPECT_EQ(control.sentencias(), 2);

    // New users among them, each twice: the read says they are not stored,
    // and once stored they are copies, with no further statement.
    QList<Unicidad> nuevos;
    for (int i = 0; i < 100; ++i) {
        ResultadoRegistro r = usuario(u"CC"_qs, QString::number(5000 + i / 2), i + 1);
        r.clave.append({QLatin1String("Remision"), kRemIps});
        nuevos << controlar(control, mapa, r,
                            u"INSERT INTO Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_RIPS) "
                            "VALUES (?, 'CC', ?, 'G')"_qs);
    }
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(nuevos.at(i), i % 2 ? Unicidad::Repetido : Unicidad::NoAlmacenado) << i;
    EXPECT_EQ(control.sentencias(), 2);

    // A stored key with a trailing blank (equal to one without it where the
    // database pads texts): the read does not answer, the database does.
    db().ejecutar(u"INSERT INTO Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_RIPS) "
                  "VALUES (?, 'CC', '9 ', 'G')"_qs,
                  {kRemIps});
    ControlUnicidad otro(ctx);
    otro.iniciarArchivo();
    ResultadoRegistro nueve = usuario(u"CC"_qs, u"9"_qs);
    nueve.clave.append({QLatin1String("Remision"), kRemIps});
    EXPECT_EQ(otro.ControlaUnicidad(mapa, nueve.clave, nueve, nullptr), Unicidad::NoAlmacenado);
    EXPECT_EQ(otro.sentencias(), 3);
}

// A row the database refuses when its batch is written is no copy for a
// later record of the same key: by batches as record by record, that record
// is stored, whether its group held rows or not; also when the refused row's
// batch was still being stored by the server when that record came.
TEST_P(Duplicados, RechazadaPorLaBaseNoEsCopia)
{
    auto usuario = [](const QString &numero, const QString &apellido, qint64 linea) {
        ResultadoRegistro r = resultadoDe(TipoArchivo::US, IPS, 14,
                                          u"CC,"_qs + numero + u",EPS001,1,"_qs + apellido + u",,B,,30,1,M,05,001,U"_qs,
                                          kRemIps, linea);
        r.clave = {{QLatin1String("Tipo_Documento"), u"CC"_qs},
                   {QLatin1String("Num_Documento"), numero},
                   {QLatin1String("Remision"), kRemIps}};
        return r;
    };
    db().ejecutar(u"CREATE UNIQUE INDEX UX_Prueba_Malo ON Rips_Usuario (Primer_Apellido) "
                  "WHERE Primer_Apellido = 'MALO'"_qs);
    const struct
    {
        bool porLotes;
        int relleno; // users between the refused row and the next of its key: a batch's worth
    } formas[] = {{false, 0}, {true, 0}, {true, 2000}};
    for (const bool grupoConFilas : {false, true}) {
        for (const auto &forma : formas) {
            SCOPED_TRACE(QString(QString::number(grupoConFilas) + QString::number(forma.porLotes) +
                                 QString::number(forma.relleno))
                             .toStdString());
            db().ejecutar(u"DELETE FROM Rips_Usuario"_qs);
            db().ejecutar(u"INSERT INTO Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Primer_Apellido, "
                          "Tipo_RIPS) VALUES ('050010000101000999', 'CC', '900', 'MALO', 'G')"_qs);
            if (grupoConFilas)
                db().ejecutar(u"INSERT INTO Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_RIPS) "
                              "VALUES (?, 'CC', '1', 'G')"_qs,
                              {kRemIps});
            rechazos.filas.clear();
            QList<ResultadoRegistro> registros = {usuario(u"1"_qs, u"A"_qs, 1), usuario(u"5"_qs, u"MALO"_qs, 2)};
            for (int i = 0; i < forma.relleno; ++i)
                registros << usuario(QString::number(1000 + i), u"R"_qs, 3 + i);
            registros << usuario(u"5"_qs, u"BUENO"_qs, 3 + forma.relleno)
                      << usuario(u"5"_qs, u"OTRO"_qs, 4 + forma.relleno);
            const qint64 sinEspera = CopiaPostgres::lotesSinEspera();
            archivo(contexto(), registros, forma.porLotes);
            EXPECT_EQ(db().escalar(u"SELECT Primer_Apellido FROM Rips_Usuario WHERE Num_Documento = '5'"_qs).toString(),
                      u"BUENO"_qs);
            EXPECT_EQ(contar(u"Rips_Usuario"_qs), 3 + forma.relleno);
            QList<qint64> lineas;
            for (const auto &f : rechazos.filas)
                lineas << f.numLinea;
            // The stored copy of user 1, the refused row, the copy of user 5.
            const qint64 otro = 4 + forma.relleno;
            EXPECT_EQ(lineas, grupoConFilas ? (QList<qint64>{1, 2, otro}) : (QList<qint64>{2, otro}));
            if (forma.relleno && GetParam() == MotorPrueba::PostgreSQL && CopiaPostgres::disponible())
                EXPECT_GE(CopiaPostgres::lotesSinEspera() - sinEspera, 1);
        }
    }
}

// The emergencies of the invoices of a remission that holds rows are read
// at once: their date and hour keys answer as the database does record by
// record (invoice not listed): letters kept or raised, NULL letter, another
// hour, date, invoice or document letter case, rows under another remission
// or in validation, a copy the file stored under a remission that does not
// list the invoice; and a reload with the same letter sends no statement
// per record.
TEST_P(Duplicados, UrgenciasDeLaRemisionLeidasDeUnaVez)
{
    using A = Almacenamiento;
    auto de = [](qint64 linea, const QString &factura, const QString &fecha, const QString &hora,
                 const QString &tipo = u"cc"_qs, const QString &rem = kRemIps) {
        ResultadoRegistro r = resultadoDe(TipoArchivo::AU, IPS, 17,
                                          QString(kUrgencia)
                                              .replace(u"F0001"_qs, factura)
                                              .replace(u"16/03/2008"_qs, fecha)
                                              .replace(u"14:35"_qs, hora),
                                          rem, linea);
        r.clave = urgencia(linea).clave;
        r.clave[1].valor = factura;
        r.clave[2].valor = tipo;
        r.clave[4].valor = fecha;
        r.clave[5].valor = hora;
        return r;
    };
    const QString otraRem = u"050010000101000999"_qs;
    struct Caso
    {
        QString nombre;
        QString almacenada; // letter of the stored copy ("" NULL)
        QString remision;   // of the stored copy
        QString entrante;
        QList<ResultadoRegistro> archivo;
        QList<Almacenamiento> destinos;
        QStringList letras; // of the stored rows afterwards, sorted
    };
    const ResultadoRegistro igual = de(1, u"F0001"_qs, u"16/03/2008"_qs, u"14:35"_qs);
    const QList<Caso> casos = {
        {u"misma letra"_qs, u"G"_qs, kRemIps, u"G"_qs, {igual}, {A::Repetido}, {u"G"_qs}},
        {u"sube la letra"_qs, u"G"_qs, kRemIps, u"C"_qs, {igual, de(2, u"F0001"_qs, u"16/03/2008"_qs, u"14:35"_qs, u"CC"_qs)},
         {A::Actualizado, A::Repetido}, {u"C"_qs}},
        {u"letra nula"_qs, QString(), kRemIps, u"C"_qs, {igual}, {A::Repetido}, {QString()}},
        {u"otra hora"_qs, u"G"_qs, kRemIps, u"G"_qs,
         {de(1, u"F0001"_qs, u"16/03/2008"_qs, u"14:36"_qs), de(2, u"F0001"_qs, u"16/03/2008"_qs, u"14:36"_qs)},
         {A::Insertado, A::Repetido}, {u"G"_qs, u"G"_qs}},
        {u"otra fecha"_qs, u"G"_qs, kRemIps, u"G"_qs, {de(1, u"F0001"_qs, u"17/03/2008"_qs, u"14:35"_qs)}, {A::Insertado},
         {u"G"_qs, u"G"_qs}},
        {u"otra factura"_qs, u"G"_qs, kRemIps, u"G"_qs, {de(1, u"F0002"_qs, u"16/03/2008"_qs, u"14:35"_qs), igual},
         {A::Insertado, A::Repetido}, {u"G"_qs, u"G"_qs}},
        {u"otra remisión"_qs, u"U"_qs, otraRem, u"G"_qs, {igual}, {A::Repetido}, {u"U"_qs}},
        {u"en validación"_qs, u"V"_qs, kRemIps, u"G"_qs, {igual, igual}, {A::Insertado, A::Repetido},
         {u"G"_qs, u"V"_qs}},
        {u"copia del archivo en otra remisión"_qs, u"G"_qs, kRemIps, u"G"_qs,
         {igual, de(2, u"F0001"_qs, u"17/03/2008"_qs, u"14:35"_qs, u"cc"_qs, otraRem),
          de(3, u"F0001"_qs, u"17/03/2008"_qs, u"14:35"_qs)},
         {A::Repetido, A::Insertado, A::Repetido}, {u"G"_qs, u"G"_qs}},
    };
    for (const bool listada : {false, true}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(QString(c.nombre + (listada ? u" listada"_qs : u""_qs)).toStdString());
            db().ejecutar(u"DELETE FROM Rips_Urgencia"_qs);
            db().ejecutar(u"DELETE FROM Rips_Servicios_Facturados"_qs);
            ASSERT_EQ(cargar(de(1, u"F0001"_qs, u"16/03/2008"_qs, u"14:35"_qs, u"CC"_qs)), A::Insertado);
            db().ejecutar(u"UPDATE Rips_Urgencia SET Tipo_RIPS = ?, Remision = ?"_qs,
                          {c.almacenada.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(c.almacenada),
                           c.remision});
            if (listada)
                for (const char *f : {"F0001", "f0002"})
                    listar(kRemIps, QString::fromLatin1(f));
            EXPECT_EQ(archivo(contexto(parametros(c.entrante == u"C"_qs ? 3 : 1, c.entrante)), c.archivo), c.destinos);
            QStringList letras;
            SqlQuery q(db(), u"SELECT Tipo_RIPS FROM Rips_Urgencia"_qs);
            q.exec();
            while (q.next())
                letras << q.value(0).toString();
            letras.sort();
            EXPECT_EQ(letras, c.letras);
        }
    }

    // A reload of 100 emergencies over 50 invoices of the remission: one
    // read of the invoices, one of their keys.
    db().ejecutar(u"DELETE FROM Rips_Urgencia"_qs);
    db().ejecutar(u"DELETE FROM Rips_Servicios_Facturados"_qs);
    QList<ResultadoRegistro> registros;
    for (int i = 0; i < 100; ++i)
        registros << de(i + 1, u"F%1"_qs.arg(i / 2, 4, 10, QLatin1Char('0')), u"16/03/2008"_qs,
                        u"%1:%2"_qs.arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
    for (int i = 0; i < 50; ++i)
        listar(kRemIps, u"F%1"_qs.arg(i, 4, 10, QLatin1Char('0')));
    ASSERT_EQ(archivo(contexto(), registros), QList<Almacenamiento>(100, A::Insertado));
    LoadContext &ctx = contexto();
    ControlUnicidad control(ctx);
    control.iniciarArchivo();
    const MapaTabla &mapa = *mapaTabla(TipoArchivo::AU, IPS);
    int repetidas = 0;
    for (const ResultadoRegistro &r : registros)
        repetidas += control.ControlaUnicidad(mapa, r.clave, r, nullptr) == Unicidad::Repetido;
    EXPECT_EQ(repetidas, 100);
    EXPECT_EQ(control.sentencias(), 2);
}

// Past the memory bound a file's groups are forgotten: its earlier records
// are then found in the database, whether the invoice is one of the
// remission's or not.
TEST_P(Duplicados, CopiasMasAllaDelTopeDeMemoria)
{
    for (const bool listada : {false, true}) {
        SCOPED_TRACE(listada);
        db().ejecutar(u"DELETE FROM Rips_Urgencia"_qs);
        db().ejecutar(u"DELETE FROM Rips_Servicios_Facturados"_qs);
        if (listada)
            listar(kRemIps, u"F0001"_qs);
        LoadContext &ctx = contexto();
        AlmacenRegistros almacen(ctx);
        almacen.iniciarArchivo();
        auto urgenciaDe = [](qint64 i) {
            const QString documento = QString::number(1000000000 + i % (ControlUnicidad::kTopeMemoria + 10));
            ResultadoRegistro r =
                resultadoDe(TipoArchivo::AU, IPS, 17, QString(kUrgencia).replace(u"1020304050"_qs, documento),
                            kRemIps, i + 1);
            r.clave = urgencia(i).clave;
            r.clave[3].valor = documento;
            return r;
        };
        QList<Almacenamiento> ultimos;
        for (qint64 i = 0; i < ControlUnicidad::kTopeMemoria + 12; ++i) {
            almacen.iniciarRegistro();
            const Almacenamiento a = almacen.AdicionaAceptados(urgenciaDe(i));
            if (i >= ControlUnicidad::kTopeMemoria + 8)
                ultimos << a;
            almacen.terminarRegistro();
        }
        almacen.terminarArchivo();
        EXPECT_EQ(ultimos, (QList<Almacenamiento>{Almacenamiento::Insertado, Almacenamiento::Insertado,
                                                  Almacenamiento::Repetido, Almacenamiento::Repetido}));
    }
}

// A provider's file loaded after another provider's load that ended by
// analysing the tables: the statistics know nothing of the rows the file has
// stored so far, and the remission's reads visit rows in proportion to the
// rows they need (PostgreSQL: the rows and index entries the server counts
// for the transaction, against the remission's invoices and emergencies; a
// plan walking the provider's rows once per invoice visits thousands of
// times more), whether the earlier provider billed many invoices or one
// invoice for all its services.
TEST_P(Duplicados, LecturasDeLaRemisionNoDependenDeLasEstadisticas)
{
    const QString ipsB = u"050010000202"_qs;
    const QString remB = ipsB + u"000001"_qs;
    const int facturas = 2000;
    const int porFactura = 5;
    const QVariant fecha = db().dialecto().valorFecha(QDate(2008, 3, 16));
    // n emergencies of a provider and remission, `porFactura` to an invoice
    // of `facturasEn` (their numbers F0, F1, ...), one document each.
    const auto urgencias = [&](const QString &ips, const QString &remision, int n, int facturasEn) {
        db().ejecutar(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                      "INSERT INTO Rips_Urgencia (Remision, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                      "Fecha_Ingreso, Hora_Ingreso, Tipo_RIPS) "
                      "SELECT ?, ?, 'F' || ((i / ?) % ?), 'CC', 'D' || i, ?, '14:35', 'G' FROM n"_qs,
                      {n - 1, remision, ips, porFactura, facturasEn, fecha});
    };
    const auto facturasDe = [&](const QString &ips, const QString &remision, int n) {
        db().ejecutar(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                      "INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Tipo_RIPS) "
                      "SELECT ?, ?, 'F' || i, 'G' FROM n"_qs,
                      {n - 1, remision, ips});
    };
    const struct
    {
        const char *nombre;
        int facturasA; // invoices of the provider loaded before
    } casos[] = {{"muchas facturas", facturas}, {"una factura por todos los servicios", 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        db().ejecutar(u"DELETE FROM Rips_Urgencia"_qs);
        db().ejecutar(u"DELETE FROM Rips_Servicios_Facturados"_qs);
        // Provider A's load, and its end.
        facturasDe(u"050010000101"_qs, kRemIps, c.facturasA);
        urgencias(u"050010000101"_qs, kRemIps, facturas * porFactura, c.facturasA);
        db().dialecto().analizarTablas(db(), {u"Rips_Servicios_Facturados"_qs, u"Rips_Urgencia"_qs});
        // Provider B: its invoices file committed, then its emergencies file,
        // which has stored its rows when a record of an invoice that holds
        // some of them comes.
        facturasDe(ipsB, remB, facturas);
        monitor.reiniciar();
        LoadContext &ctx = contexto();
        AlmacenRegistros almacen(ctx);
        almacen.iniciarArchivo();
        almacen.iniciarRegistro();
        urgencias(ipsB, remB, facturas * porFactura, facturas);
        const bool postgres = db().producto() == Producto::PostgreSQL;
        // A hopeless plan ends instead of holding the suite; the bound below,
        // not the clock, decides.
        const QString esperaAntes = postgres ? db().escalar(u"SHOW statement_timeout"_qs).toString() : QString();
        if (postgres)
            db().escalar(u"SELECT set_config('statement_timeout', '120s', false)"_qs);
        const qint64 visitadasAntes = postgres ? filasVisitadas() : 0;
        ResultadoRegistro r = resultadoDe(TipoArchivo::AU, IPS, 17,
                                          QString(kUrgencia)
                                              .replace(u"F0001,050010000101,CC,1020304050"_qs,
                                                       u"F1999,050010000202,CC,D9999"_qs),
                                          remB, 7);
        r.clave = urgencia(7).clave;
        r.clave[0].valor = ipsB;
        r.clave[1].valor = u"F1999"_qs;
        r.clave[3].valor = u"D9999"_qs;
        Almacenamiento a = Almacenamiento::Rechazado;
        EXPECT_NO_THROW(a = almacen.AdicionaAceptados(r));
        EXPECT_EQ(a, Almacenamiento::Repetido);
        EXPECT_FALSE(monitor.textoPasos().contains(u"Error"_qs)) << monitor.textoPasos().toStdString();
        if (postgres) {
            // The remission's invoices and their emergencies: the reads may
            // pass over them a few times, never once for every invoice.
            const qint64 necesarias = facturas + qint64(facturas) * porFactura;
            EXPECT_LE(filasVisitadas() - visitadasAntes, 4 * necesarias);
            db().escalar(u"SELECT set_config('statement_timeout', ?, false)"_qs, {esperaAntes});
        }
        almacen.terminarRegistro();
        almacen.abandonarArchivo();
    }
}

// A consolidated load never changes the stored letter.
TEST_P(Duplicados, ConsolidadaNoCambiaLaLetra)
{
    cargar(urgencia());
    EXPECT_EQ(cargar(urgencia(), u"C"_qs, LoadVariant::Consolidada()), Almacenamiento::Repetido);
    EXPECT_EQ(db().escalar(u"SELECT Tipo_RIPS FROM Rips_Urgencia"_qs).toString(), u"G"_qs);
}

// Rows of a validate-only run in progress are no earlier copy.
TEST_P(Duplicados, FilasDeValidacionNoSonCopias)
{
    cargar(urgencia());
    db().ejecutar(u"UPDATE Rips_Urgencia SET Tipo_RIPS = 'V'"_qs);
    EXPECT_EQ(cargar(urgencia()), Almacenamiento::Insertado);
}

// A look-up that fails refuses the record with a message that says so and
// counts it as neither stored nor repeated.
TEST_P(Duplicados, BusquedaFallida)
{
    ASSERT_EQ(cargar(urgencia()), Almacenamiento::Insertado);
    rechazos.filas.clear();
    monitor.reiniciarContadores();
    ResultadoRegistro r = urgencia();
    r.clave.append({QLatin1String("Columna_Inexistente"), u"x"_qs});
    EXPECT_EQ(cargar(r), Almacenamiento::Rechazado);
    EXPECT_EQ(contar(u"Rips_Urgencia"_qs), 1);
    ASSERT_EQ(rechazos.filas.size(), 1);
    EXPECT_EQ(rechazos.filas.at(0).mensaje, kMsgErrorAlmacen);
    EXPECT_EQ(monitor.contador(MonitorProceso::Repetidos), 0);
    EXPECT_TRUE(monitor.textoPasos().contains(u"Error En Proceso"_qs));
    // The file goes on.
    ResultadoRegistro otra = urgencia();
    otra.clave[4].valor = u"17/03/2008"_qs;
    EXPECT_EQ(cargar(otra), Almacenamiento::Insertado);
}

// PostgreSQL: the stored copy whose letter the load changes is held by
// another session's open transaction (another remission's load changed it):
// the file says once that it waits, and for what, and changes it once the
// other commits, record by record and in batches alike.
TEST_P(Duplicados, CopiaRetenidaPorOtraTransaccionEspera)
{
    if (db().dialecto().abrirEsperaAcotada(u"p"_qs, 1, 1).isEmpty())
        GTEST_SKIP() << "el motor espera al abrir la transacción del archivo";
    for (const bool porLotes : {true, false}) {
        SCOPED_TRACE(porLotes ? "por lotes" : "registro por registro");
        db().ejecutar(u"DELETE FROM Rips_Urgencia"_qs);
        ASSERT_EQ(cargar(urgencia()), Almacenamiento::Insertado);
        std::atomic<bool> tomada = false;
        std::thread otro([&] {
            auto ap = Database::abrir(base().parametros());
            ASSERT_TRUE(ap.db);
            ASSERT_TRUE(ap.db->qsql().transaction());
            ap.db->ejecutar(u"UPDATE Rips_Urgencia SET Cod_Usuario = Cod_Usuario"_qs);
            tomada = true;
            QThread::msleep(TransaccionEscritura::kPrimeraEspera + 1000);
            ASSERT_TRUE(ap.db->qsql().commit());
        });
        while (!tomada)
            QThread::msleep(10);
        monitor.reiniciar();
        const QList<Almacenamiento> destinos = archivo(contexto(parametros(3, u"C"_qs)), {urgencia(7)}, porLotes);
        otro.join();
        EXPECT_EQ(destinos, QList<Almacenamiento>{Almacenamiento::Actualizado});
        EXPECT_EQ(db().escalar(u"SELECT Tipo_RIPS FROM Rips_Urgencia"_qs).toString(), u"C"_qs);
        EXPECT_EQ(contar(u"Rips_Urgencia"_qs), 1);
        EXPECT_EQ(monitor.textoPasos(), u"\n"_qs + kMsgEsperaEscritura + u" (control de duplicados)"_qs)
            << monitor.textoPasos().toStdString();
    }
}

NORVANE_EN_AMBOS_MOTORES(Duplicados);

} // namespace
