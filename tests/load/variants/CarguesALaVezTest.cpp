// Loads that store the same invoices at once, each in a process of its own
// as workstations run them, leave every invoice exactly one current copy,
// the one the rule of copies names, and none of them stops.

#include "../control/BaseCargue.h"

#include "Reenvios.h"

#include "db/CerrojosPostgres.h"
#include "load/readers/TurnoArchivo.h"
#include "load/variants/CargueConsolidado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <optional>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// The connection (lineasDeConexion), the load's kind, its control file and
// its data folder, one per line, for the child.
const char kVariableCarga[] = "NORVANE_PRUEBA_CARGA_A_LA_VEZ";
const QString kIps = QStringLiteral("050010000101");
constexpr int kFacturas = 300;

// A submission of `n` invoices from F<primera>, each with its user and a
// consultation, written in reverse order or not; in the consolidated form
// the control file carries "9999999999" and every line the number.
QString escribirEnvio(const QString &carpeta, const QString &numero, int primera, int n, int valor, bool inverso,
                      bool consolidado)
{
    QDir().mkpath(carpeta);
    const QString cola = consolidado ? u',' + numero : QString();
    QStringList af, us, ac;
    for (int k = 0; k < n; ++k) {
        const int i = inverso ? primera + n - 1 - k : primera + k;
        const QString factura = QStringLiteral("F%1").arg(i, 7, 10, QChar(u'0'));
        const QString documento = QString::number(1000000000LL + i);
        af << QStringLiteral("%1,IPS PRUEBA,NI,890900123,%2,28/11/2024,01/11/2024,28/11/2024,EPS001,EPS,,,,0,0,0,%3")
                      .arg(kIps, factura)
                      .arg(valor + i) +
                  cola;
        us << QStringLiteral("CC,%1,EPS001,1,APELLIDO,SEGUNDO,NOMBRE,,%2,1,%3,05,001,U")
                      .arg(documento)
                      .arg(18 + i % 70)
                      .arg(i % 2 ? u'F' : u'M') +
                  cola;
        ac << QStringLiteral("%1,%2,CC,%3,%4/11/2024,,890201,10,13,J00X,,,,1,25000,0,25000")
                      .arg(factura, kIps, documento)
                      .arg(1 + i % 27, 2, 10, QChar(u'0')) +
                  cola;
    }
    QStringList ct;
    for (const auto &[tipo, lineas] : {std::pair<QString, const QStringList &>{QStringLiteral("AF"), af},
                                       {QStringLiteral("US"), us},
                                       {QStringLiteral("AC"), ac}}) {
        QFile f(QDir(carpeta).filePath(tipo + numero + QStringLiteral(".txt")));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        for (const QString &l : lineas)
            f.write(l.toLatin1() + "\r\n");
        ct << (consolidado ? QStringLiteral("9999999999") : kIps) + QStringLiteral(",28/11/2024,") + tipo + numero +
                  u',' + QString::number(lineas.size());
    }
    const QString control = QDir(carpeta).filePath(QStringLiteral("CT") + numero + QStringLiteral(".txt"));
    QFile f(control);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    for (const QString &l : ct)
        f.write(l.toLatin1() + "\r\n");
    return control;
}

// One load of `control` by the kind `clase`, as the load menus set it up.
// Whether it ran to its end without stopping; `pasos` gets its step log.
bool cargarComo(const Database &db, const QString &clase, const QString &control, const QString &datos, QString *pasos)
{
    MonitorSinVentanas monitor;
    ParametrosCarga p;
    p.FechaSistema = QDate(2024, 12, 2);
    p.CodUsuarioActual = QStringLiteral("OPER1");
    p.MunicipioUso = QStringLiteral("05001");
    p.dirDatos = datos;
    p.TipoCargue = 1;
    p.TipoRipsCargue = QStringLiteral("G");
    LoadVariant variante = LoadVariant::General();
    const bool masiva = clase == u"sincontrol" || clase == u"consolidado";
    if (clase == u"contratado") {
        p.TipoCargue = 3;
        p.TipoRipsCargue = QStringLiteral("C");
    } else if (masiva) {
        p.TipoCargue = clase == u"consolidado" ? 4 : 2;
        p.CargueRipsMasivo = true;
        if (clase == u"sincontrol")
            variante = LoadVariant::SinControlDuplicados();
    }
    std::unique_ptr<CargueRips> carga = clase == u"consolidado" ? CargueConsolidado(db, monitor, p)
                                                                : std::make_unique<CargueRips>(db, monitor, p, variante);
    QString error;
    if (!carga->iniciar(&error)) {
        *pasos = error;
        return false;
    }
    if (masiva) {
        QFile lista(QDir(datos).filePath(kListaMasiva.toString()));
        if (!lista.open(QIODevice::WriteOnly))
            return false;
        // The list names each set by its control file's code and date.
        QFile ct(control);
        if (!ct.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> campos = ct.readLine().trimmed().split(',');
        lista.write(campos.value(0) + ", " + campos.value(1) + ", " + control.toLatin1() + "\r\n");
        lista.close();
        carga->CargueRipsMasivo();
    } else {
        carga->Cargue(control);
    }
    *pasos = monitor.textoPasos();
    return !carga->detenido() && monitor.textoPasos().contains(QStringLiteral("Proceso Finalizado")) &&
           !monitor.textoPasos().contains(QStringLiteral("Error"));
}

} // namespace

// The other workstation: one load, and what became of it.
TEST(CargaALaVez, Hija)
{
    const QStringList v = qEnvironmentVariable(kVariableCarga).split(u'\n');
    if (v.size() < 9)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v.mid(0, v.size() - 3)));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    QString pasos;
    const bool terminada = cargarComo(*ap.db, v.at(v.size() - 3), v.at(v.size() - 2), v.at(v.size() - 1), &pasos);
    std::puts(terminada ? "terminada" : qPrintable(QStringLiteral("detenida: ") + pasos));
    std::puts(qPrintable(QStringLiteral("pasos:\n") + pasos));
    std::fflush(stdout);
}

namespace {

// The SQL tool's connection (lineasDeConexion), how it writes, the first
// invoice and the one after the last it writes, and a file whose presence
// ends it, one per line, for the child.
const char kVariableHerramienta[] = "NORVANE_PRUEBA_HERRAMIENTA_SQL";
const QString kHerramienta = QStringLiteral("herramienta sql");

QString numeroFactura(int i)
{
    return QStringLiteral("F%1").arg(i, 7, 10, QChar(u'0'));
}

} // namespace

// An SQL tool, as an office's IT uses one, that writes stored invoices:
// "abierta" updates a column outside the order of copies (the invoice's
// date) of them all in a transaction it holds open until told to end;
// "marcas" does the same with their flags, which it writes and writes back
// as they were; "sueltas" updates the date of one invoice at a time, each
// in its own autocommit, until told to end. It says what became of its
// writes.
TEST(HerramientaSql, EscribeFechasDeFacturas)
{
    const QStringList v = qEnvironmentVariable(kVariableHerramienta).split(u'\n');
    if (v.size() < 10)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v.mid(0, v.size() - 4)));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    const Database &db = *ap.db;
    const QString modo = v.at(v.size() - 4), fin = v.last();
    const int desde = v.at(v.size() - 3).toInt(), hasta = v.at(v.size() - 2).toInt();
    db.ejecutar(QStringLiteral("SET application_name = '%1'").arg(kHerramienta));
    const auto terminar = [&] { return QFile::exists(fin); };
    if (modo != u"sueltas") {
        const QVariantList rango{numeroFactura(desde), numeroFactura(hasta)};
        db.ejecutar(QStringLiteral("BEGIN"));
        for (const QString &cambio : modo == u"abierta"
                                         ? QStringList{QStringLiteral("Fecha_Factura = Fecha_Factura + 1")}
                                         : QStringList{QStringLiteral("Copia_Reemplazada = Copia_Reemplazada + 5"),
                                                       QStringLiteral("Copia_Reemplazada = Copia_Reemplazada - 5")})
            db.ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET %1 WHERE Num_Factura >= ? AND "
                                       "Num_Factura < ?")
                            .arg(cambio),
                        rango);
        std::puts("retenida");
        std::fflush(stdout);
        while (!terminar())
            QThread::msleep(20);
        db.ejecutar(QStringLiteral("COMMIT"));
        std::puts("confirmada");
    } else {
        int hechas = 0, cedidas = 0;
        QStringList otras;
        SqlQuery q(db, QStringLiteral("UPDATE Rips_Servicios_Facturados SET Fecha_Factura = Fecha_Factura + 1 WHERE "
                                      "Num_Factura = ?"));
        for (int k = 0; !terminar(); ++k) {
            try {
                q.descartarEnlaces();
                q.bind(numeroFactura(desde + (k * 7919) % (hasta - desde))).exec();
                ++hechas;
            } catch (const DbError &e) {
                // A write that held a row the load came to gives way to it.
                if (e.codigoNativo() == u"40P01")
                    ++cedidas;
                else
                    otras << e.codigoNativo();
            }
            QThread::msleep(5);
        }
        std::puts(qPrintable(QStringLiteral("hechas %1 cedidas %2 otras %3").arg(hechas).arg(cedidas).arg(otras.join(u','))));
    }
    std::fflush(stdout);
}

class CarguesALaVez : public PruebaCargue
{
protected:
    // Starts a child that loads `control` by `clase`.
    std::unique_ptr<QProcess> iniciar(const QString &clase, const QString &control)
    {
        auto p = std::make_unique<QProcess>();
        QTemporaryDir *datos = m_datos.emplace_back(std::make_unique<QTemporaryDir>()).get();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QLatin1String(kVariableCarga),
                       (lineasDeConexion(base().parametros()) << clase << control << datos->path()).join(u'\n'));
        p->setProcessEnvironment(entorno);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CargaALaVez.Hija")});
        return p;
    }

    // Of the invoices [desde, hasta), the stored copies whose flag is not
    // the one the rule of copies gives them: the latest load time, then the
    // higher remission number, then the higher value; one copy to a
    // remission here.
    qint64 copiasFueraDeRegla(const QString &desde, const QString &hasta)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados S JOIN ") +
                          copiasVigentesPorVentana() +
                          QStringLiteral(" W ON W.Cod_IPS = S.Cod_IPS AND W.Num_Factura = S.Num_Factura WHERE "
                                         "S.Num_Factura >= ? AND S.Num_Factura < ? AND (S.Tipo_RIPS IS NULL OR "
                                         "S.Tipo_RIPS <> 'V') AND S.Copia_Reemplazada <> CASE WHEN S.Remision <> "
                                         "W.Remision THEN 1 WHEN (SELECT COUNT(*) FROM Rips_Servicios_Facturados O "
                                         "WHERE O.Cod_IPS = S.Cod_IPS AND O.Num_Factura = S.Num_Factura AND "
                                         "(O.Tipo_RIPS IS NULL OR O.Tipo_RIPS <> 'V')) > 1 THEN 3 ELSE 0 END"),
                      {desde, hasta});
    }

    std::vector<std::unique_ptr<QTemporaryDir>> m_datos;
};

// Each pairing started together, on invoices never stored and on invoices
// both re-send, the second load's file in reverse order.
TEST_P(CarguesALaVez, CadaFacturaQuedaConUnaSolaCopiaVigente)
{
    const struct
    {
        const char *primera, *segunda;
    } parejas[] = {
        {"sincontrol", "sincontrol"}, {"general", "sincontrol"},     {"consolidado", "sincontrol"},
        {"contratado", "sincontrol"}, {"general", "general"},
    };
    QTemporaryDir envios;
    int ronda = 0;
    for (const auto &pareja : parejas) {
        for (const bool guardadas : {false, true}) {
            ++ronda;
            const QString caso = QStringLiteral("%1 y %2, facturas %3")
                                     .arg(QLatin1String(pareja.primera), QLatin1String(pareja.segunda),
                                          guardadas ? QStringLiteral("guardadas") : QStringLiteral("nuevas"));
            SCOPED_TRACE(caso.toStdString());
            const int primera = 100000 + ronda * 1000;
            const QString carpeta = envios.filePath(QString::number(ronda));
            if (guardadas) {
                QString pasos;
                ASSERT_TRUE(cargarComo(db(), QStringLiteral("general"),
                                   escribirEnvio(carpeta + QStringLiteral("/base"),
                                                 QStringLiteral("9%1").arg(ronda, 5, 10, QChar(u'0')), primera,
                                                 kFacturas, 100000, false, false),
                                   datos.path(), &pasos))
                    << pasos.toStdString();
            }
            const auto envio = [&](const char *clase, int cual) {
                return escribirEnvio(carpeta + u'/' + QString::number(cual),
                                     QStringLiteral("%1%2").arg(cual).arg(ronda, 5, 10, QChar(u'0')), primera, kFacturas,
                                     100000 + cual * 1000, cual == 2, QByteArray(clase) == "consolidado");
            };
            const QString a = envio(pareja.primera, 1), b = envio(pareja.segunda, 2);
            std::optional<Transaccion> retenida;
            if (db().producto() == Producto::PostgreSQL) {
                // The invoices are held until both loads are at them: each
                // storing its invoices, or one storing and the other waiting
                // for its turn, so that the two meet whatever their start.
                retenida.emplace(db());
                db().ejecutar(QStringLiteral("LOCK TABLE Rips_Servicios_Facturados IN SHARE MODE"));
            }
            std::unique_ptr<QProcess> cargas[] = {iniciar(QLatin1String(pareja.primera), a),
                                                  iniciar(QLatin1String(pareja.segunda), b)};
            if (retenida) {
                QElapsedTimer t, esperando;
                t.start();
                while (t.elapsed() < 20000) {
                    const qint64 enEspera = contar(QStringLiteral(
                        "SELECT COUNT(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation WHERE c.relname = "
                        "'rips_servicios_facturados' AND NOT l.granted"));
                    const qint64 enTurno = contar(
                        QStringLiteral("SELECT COUNT(DISTINCT pid) FROM pg_locks WHERE locktype = 'advisory' AND "
                                       "granted AND classid = ? AND pid <> pg_backend_pid()"),
                        {CerrojosPostgres::espacio(EspacioCerrojo::Facturas)});
                    if (enEspera > 0 && !esperando.isValid())
                        esperando.start();
                    if (enEspera >= 2 || (enEspera == 1 && (enTurno >= 2 || esperando.elapsed() > 1500)))
                        break;
                    QThread::msleep(20);
                }
                retenida.reset();
            }
            for (auto &p : cargas) {
                ASSERT_TRUE(p->waitForFinished(50000));
                const QByteArray salida = p->readAll();
                EXPECT_TRUE(salida.contains("terminada")) << salida.toStdString();
            }
            const QString desde = QStringLiteral("F%1").arg(primera, 7, 10, QChar(u'0'));
            const QString hasta = QStringLiteral("F%1").arg(primera + kFacturas, 7, 10, QChar(u'0'));
            EXPECT_EQ(copiasFueraDeRegla(desde, hasta), 0);
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Facturas_Vigentes WHERE Num_Factura >= ? AND "
                                            "Num_Factura < ?"),
                             {desde, hasta}),
                      kFacturas);
        }
    }
}

// A re-send without duplicate control while an SQL tool writes those very
// copies, a column outside the order of copies or their flags: whether the
// tool's transaction was open before the load came and ends while it runs,
// or the tool writes them one by one as the load goes, every invoice ends
// with exactly one current copy, the one the rule names, and the load is
// stored. A load that waits for the tool's open transaction says so, and
// for whom.
TEST_P(CarguesALaVez, EscriturasDeUnaHerramientaNoDesmarcanLasCopias)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite deja escribir a un programa a la vez";
    QTemporaryDir envios, senales;
    const struct
    {
        const char *modo;
        int facturas, tocadas;
    } casos[] = {{"abierta", 300, 50}, {"marcas", 300, 50}, {"sueltas", 2000, 2000}};
    int ronda = 0;
    for (const auto &c : casos) {
        ++ronda;
        SCOPED_TRACE(c.modo);
        const int primera = 500000 + ronda * 10000;
        const QString carpeta = envios.filePath(QString::number(ronda));
        QString pasos;
        ASSERT_TRUE(cargarComo(db(), QStringLiteral("general"),
                               escribirEnvio(carpeta + QStringLiteral("/base"),
                                             QStringLiteral("8%1").arg(ronda, 5, 10, QChar(u'0')), primera,
                                             c.facturas, 100000, false, false),
                               datos.path(), &pasos))
            << pasos.toStdString();
        const QString reenvio = escribirEnvio(carpeta + QStringLiteral("/re"),
                                              QStringLiteral("7%1").arg(ronda, 5, 10, QChar(u'0')), primera,
                                              c.facturas, 101000, false, false);
        const QString fin = senales.filePath(QString::number(ronda));
        QProcess herramienta;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QLatin1String(kVariableHerramienta),
                       (lineasDeConexion(base().parametros())
                        << QLatin1String(c.modo) << QString::number(primera) << QString::number(primera + c.tocadas)
                        << fin)
                           .join(u'\n'));
        herramienta.setProcessEnvironment(entorno);
        herramienta.setProcessChannelMode(QProcess::MergedChannels);
        herramienta.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--gtest_filter=HerramientaSql.*")});
        QByteArray dicho;
        std::unique_ptr<QProcess> carga;
        const bool abierta = QByteArray(c.modo) != "sueltas";
        if (abierta) {
            while (!dicho.contains("retenida") && herramienta.waitForReadyRead(30000))
                dicho += herramienta.readAll();
            ASSERT_TRUE(dicho.contains("retenida")) << dicho.toStdString();
            carga = iniciar(QStringLiteral("sincontrol"), reenvio);
            // Once the load holds its remission it comes to its invoices
            // file, the first of the set, and meets the tool's transaction,
            // which commits a while later.
            QElapsedTimer reloj;
            reloj.start();
            while (contar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted AND "
                                         "classid = ? AND pid <> pg_backend_pid()"),
                          {CerrojosPostgres::espacio(EspacioCerrojo::Remision)}) == 0 &&
                   reloj.elapsed() < 30000)
                QThread::msleep(20);
            QThread::msleep(1500);
            QFile(fin).open(QIODevice::WriteOnly);
            ASSERT_TRUE(carga->waitForFinished(50000));
        } else {
            carga = iniciar(QStringLiteral("sincontrol"), reenvio);
            ASSERT_TRUE(carga->waitForFinished(50000));
            QFile(fin).open(QIODevice::WriteOnly);
        }
        ASSERT_TRUE(herramienta.waitForFinished(30000));
        dicho += herramienta.readAll();
        const QByteArray salida = carga->readAll();
        EXPECT_TRUE(salida.contains("terminada")) << salida.toStdString();
        if (abierta) {
            EXPECT_TRUE(dicho.contains("confirmada")) << dicho.toStdString();
            EXPECT_TRUE(salida.contains(kMsgEsperaFacturas.toUtf8())) << salida.toStdString();
            EXPECT_TRUE(salida.contains("      Espera a la sesión «herramienta sql» (proceso ")) << salida.toStdString();
        } else {
            EXPECT_TRUE(dicho.contains("otras \n") || dicho.endsWith("otras ")) << dicho.toStdString();
        }
        const QString desde = numeroFactura(primera), hasta = numeroFactura(primera + c.facturas);
        EXPECT_EQ(copiasFueraDeRegla(desde, hasta), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Facturas_Vigentes WHERE Num_Factura >= ? AND "
                                        "Num_Factura < ?"),
                         {desde, hasta}),
                  c.facturas);
    }
}

NORVANE_EN_AMBOS_MOTORES(CarguesALaVez);
