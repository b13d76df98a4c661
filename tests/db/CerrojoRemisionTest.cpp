#include "db/ProveedorCerrojos.h"

#include "BaseDePrueba.h"
#include "db/SqlQuery.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

class Cerrojos : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
};

// One remission's lock is held by one connection at a time, whatever the
// letter case of its key; another remission is free; the lock goes with
// the holder's release.
TEST_P(Cerrojos, UnaConexionALaVezPorRemision)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    auto mia = db().dialecto().cerrojos().cerrojoRemision(db(), QStringLiteral("05001000010100012a"));
    ASSERT_TRUE(mia->intentar());
    EXPECT_TRUE(mia->intentar());
    auto suya = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, QStringLiteral(" 05001000010100012A"));
    EXPECT_FALSE(suya->intentar());
    EXPECT_TRUE(otra.db->dialecto().cerrojos().ocupada(*otra.db, QStringLiteral("05001000010100012A")));
    EXPECT_FALSE(otra.db->dialecto().cerrojos().ocupada(*otra.db, QStringLiteral("050010000101000124")));
    mia->liberar();
    EXPECT_TRUE(suya->intentar());
    EXPECT_TRUE(db().dialecto().cerrojos().ocupada(db(), QStringLiteral("05001000010100012A")));
    suya.reset();
    EXPECT_FALSE(db().dialecto().cerrojos().ocupada(db(), QStringLiteral("05001000010100012A")));
}

// The same key in another kind of lock is another lock: the invoices'
// turn never holds up, nor is held up by, a remission of that name, and
// it is one connection's at a time like any other.
TEST_P(Cerrojos, CadaEspacioConSusClaves)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const QString clave = QStringLiteral("FACTURAS");
    auto turno = db().dialecto().cerrojos().cerrojo(db(), clave, EspacioCerrojo::Facturas);
    ASSERT_TRUE(turno->intentar());
    EXPECT_FALSE(otra.db->dialecto().cerrojos().ocupada(*otra.db, clave));
    auto remision = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, clave);
    EXPECT_TRUE(remision->intentar());
    auto otroTurno = otra.db->dialecto().cerrojos().cerrojo(*otra.db, clave, EspacioCerrojo::Facturas);
    EXPECT_FALSE(otroTurno->intentar());
    turno->liberar();
    EXPECT_TRUE(otroTurno->intentar());
}

// Of many remissions, those another connection's loads hold, as given (a
// key in other letters' case or with blanks included), not a lock of
// another kind under the same key nor one of another database on the same
// server: one question to the server, however many keys it is asked about.
TEST_P(Cerrojos, OcupadasDeUnaVez)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const auto clave = [](int i) { return QStringLiteral("0500100001010%1").arg(i, 5, 10, QLatin1Char('0')); };
    auto suya1 = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, clave(7));
    auto suya2 = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, clave(31) + QStringLiteral("a"));
    auto turno = otra.db->dialecto().cerrojos().cerrojo(*otra.db, clave(12), EspacioCerrojo::Facturas);
    auto vecina = BaseTemporal::crear(GetParam(), false);
    auto deVecina = vecina->db().dialecto().cerrojos().cerrojoRemision(vecina->db(), clave(9));
    ASSERT_TRUE(suya1->intentar() && suya2->intentar() && turno->intentar() && deVecina->intentar());
    for (const int n : {40, 400}) {
        SCOPED_TRACE(n);
        QStringList claves;
        for (int i = 0; i < n; ++i)
            claves << clave(i);
        claves[31] = QStringLiteral(" ") + clave(31) + QStringLiteral("A");
        const qint64 antes = db().sentenciasEjecutadas();
        EXPECT_EQ(db().dialecto().cerrojos().ocupadas(db(), claves), QStringList({clave(7), claves[31]}));
        EXPECT_LE(db().sentenciasEjecutadas() - antes, 1);
    }
    EXPECT_EQ(db().dialecto().cerrojos().ocupadas(db(), {}), QStringList());
    suya1->liberar();
    EXPECT_EQ(db().dialecto().cerrojos().ocupadas(db(), {clave(7), clave(31) + QStringLiteral("A")}),
              QStringList({clave(31) + QStringLiteral("A")}));
}

// The child's connection, then the key and 1 for the invoices' kind.
const char kVariableHijo[] = "NORVANE_PRUEBA_CERROJO_HIJO";

// What the child does: holds a lock until its input closes.
TEST(CerrojoHijo, TomaHastaQueSeLeCierre)
{
    const QStringList v = qEnvironmentVariable(kVariableHijo).split(u'\n');
    if (v.size() < 8)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    auto c = ap.db->dialecto().cerrojos().cerrojo(*ap.db, v[6], v[7] == QLatin1String("1") ? EspacioCerrojo::Facturas
                                                                                  : EspacioCerrojo::Remision);
    ASSERT_TRUE(c->intentar());
    std::puts("tomado");
    std::fflush(stdout);
    char linea[16];
    while (std::fgets(linea, sizeof linea, stdin)) {
    }
}

// Whether a load holds any remission's lock, in one question: one held by
// another workstation's process or by another connection of this one is
// seen; an invoices' turn is not, nor a lock once released.
TEST_P(Cerrojos, AlgunaOcupadaDeUnaVez)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const QString clave = QStringLiteral("050010000101000124");
    const struct
    {
        const char *caso;
        bool otroProceso;
        EspacioCerrojo espacio;
        bool ocupada;
    } casos[] = {
        {"otra conexión, remisión", false, EspacioCerrojo::Remision, true},
        {"otra conexión, facturas", false, EspacioCerrojo::Facturas, false},
        {"otro proceso, remisión", true, EspacioCerrojo::Remision, true},
        {"otro proceso, facturas", true, EspacioCerrojo::Facturas, false},
    };
    EXPECT_EQ(db().dialecto().cerrojos().algunaOcupada(db()), std::optional<bool>(false));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        std::unique_ptr<CerrojoRemision> mia;
        QProcess hijo;
        if (c.otroProceso) {
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QLatin1String(kVariableHijo),
                           (lineasDeConexion(base().parametros())
                            << clave << QString::number(c.espacio == EspacioCerrojo::Facturas ? 1 : 0))
                               .join(u'\n'));
            hijo.setProcessEnvironment(entorno);
            hijo.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=CerrojoHijo.*")});
            QByteArray salida;
            while (!salida.contains("tomado\n") && hijo.waitForReadyRead(60000))
                salida += hijo.readAllStandardOutput();
            ASSERT_TRUE(salida.contains("tomado\n")) << salida.toStdString();
        } else {
            mia = otra.db->dialecto().cerrojos().cerrojo(*otra.db, clave, c.espacio);
            ASSERT_TRUE(mia->intentar());
        }
        EXPECT_EQ(db().dialecto().cerrojos().algunaOcupada(db()), std::optional<bool>(c.ocupada));
        EXPECT_EQ(db().dialecto().cerrojos().tomadas(db()), std::optional<QStringList>(c.ocupada ? QStringList{clave}
                                                                                          : QStringList()));
        if (c.otroProceso) {
            hijo.closeWriteChannel();
            ASSERT_TRUE(hijo.waitForFinished(60000));
            ASSERT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardOutput().toStdString();
        }
        mia.reset();
        EXPECT_EQ(db().dialecto().cerrojos().algunaOcupada(db()), std::optional<bool>(false));
        EXPECT_EQ(db().dialecto().cerrojos().tomadas(db()), std::optional<QStringList>(QStringList()));
    }
}

// Every remission another connection's loads hold, by its key as locked
// (trimmed, upper case), however many one connection holds and whatever
// slots earlier loads left: not an invoices' turn, nor a lock of another
// database, nor one given back.
TEST_P(Cerrojos, TomadasConSusClaves)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const QString corta = QStringLiteral("05001000010100012A");
    const QString larga = QStringLiteral("0500100001010001240000000000000000000000000000000000000000000099");
    const QString tercera = QStringLiteral("050010000101000125");
    auto primera = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, QStringLiteral(" 05001000010100012a"));
    auto segunda = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, larga);
    auto turno = otra.db->dialecto().cerrojos().cerrojo(*otra.db, tercera, EspacioCerrojo::Facturas);
    auto vecina = BaseTemporal::crear(GetParam(), false);
    auto deVecina = vecina->db().dialecto().cerrojos().cerrojoRemision(vecina->db(), tercera);
    ASSERT_TRUE(primera->intentar() && segunda->intentar() && turno->intentar() && deVecina->intentar());
    EXPECT_EQ(db().dialecto().cerrojos().tomadas(db()), std::optional<QStringList>({larga, corta}));
    // The first slot freed and taken again by a shorter key.
    primera->liberar();
    auto otraMas = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, tercera);
    ASSERT_TRUE(otraMas->intentar());
    EXPECT_EQ(db().dialecto().cerrojos().tomadas(db()), std::optional<QStringList>({larga, tercera}));
    segunda.reset();
    otraMas.reset();
    EXPECT_EQ(db().dialecto().cerrojos().tomadas(db()), std::optional<QStringList>(QStringList()));
}

// Starts a child that holds a remission's lock, as a load in another
// process does; it gives it back when its input closes.
bool tomarEnOtroProceso(QProcess &hijo, const ParametrosConexion &p, const QString &clave)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QLatin1String(kVariableHijo), (lineasDeConexion(p) << clave << QStringLiteral("0")).join(u'\n'));
    hijo.setProcessEnvironment(entorno);
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CerrojoHijo.*")});
    QByteArray salida;
    while (!salida.contains("tomado\n") && hijo.waitForReadyRead(60000))
        salida += hijo.readAllStandardOutput();
    return salida.contains("tomado\n");
}

// Two keys whose locks share the hash that names them: on SQLite the byte
// of the lock file (found beforehand), on PostgreSQL the advisory lock's
// number (found on the server among generated keys).
QPair<QString, QString> clavesDelMismoHash(const Database &db)
{
    if (db.producto() == Producto::SQLite)
        return {QStringLiteral("050010000100098824"), QStringLiteral("050010000100468140")};
    SqlQuery q(db,
               QStringLiteral("SELECT MIN(k), MAX(k) FROM (SELECT '0500100001' || lpad(g::text, 8, '0') AS k "
                              "FROM generate_series(1, 400000) g) c GROUP BY hashtext(k) HAVING COUNT(*) > 1 "
                              "ORDER BY 1 LIMIT 1"));
    q.exec();
    return q.next() ? qMakePair(q.value(0).toString(), q.value(1).toString()) : QPair<QString, QString>();
}

// Two remissions whose locks share their hash: only the one a load holds,
// in another process, is named, by the look and among those told; a load
// of the other is named in its turn.
TEST_P(Cerrojos, DosClavesDelMismoHashSoloLaTomada)
{
    const auto [una, otra] = clavesDelMismoHash(db());
    ASSERT_FALSE(una.isEmpty());
    ASSERT_NE(una, otra);
    for (const QString &tomada : {una, otra}) {
        SCOPED_TRACE(tomada.toStdString());
        const QString libre = tomada == una ? otra : una;
        QProcess hijo;
        ASSERT_TRUE(tomarEnOtroProceso(hijo, base().parametros(), tomada));
        EXPECT_EQ(db().dialecto().cerrojos().ocupadas(db(), {una, otra}), QStringList{tomada});
        EXPECT_TRUE(db().dialecto().cerrojos().ocupada(db(), tomada));
        EXPECT_FALSE(db().dialecto().cerrojos().ocupada(db(), libre));
        EXPECT_EQ(db().dialecto().cerrojos().tomadas(db()), std::optional<QStringList>(QStringList{tomada}));
        hijo.closeWriteChannel();
        ASSERT_TRUE(hijo.waitForFinished(60000));
        EXPECT_EQ(db().dialecto().cerrojos().ocupadas(db(), {una, otra}), QStringList());
    }
}

// The looker's connection, then the keys it asks about and how many times.
const char kVariableMirador[] = "NORVANE_PRUEBA_CERROJO_MIRADOR";

// What a looker does: asks which of the keys are under load, again and
// again, as exports do, and prints each answer that differs from the
// first key alone.
TEST(CerrojoMirador, MiraSinTomar)
{
    const QStringList v = qEnvironmentVariable(kVariableMirador).split(u'\n');
    if (v.size() < 8)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    const QStringList claves = v[6].split(u',');
    int malas = 0;
    QString ejemplo;
    for (int i = v[7].toInt(); i > 0; --i) {
        const QStringList vistas = ap.db->dialecto().cerrojos().ocupadas(*ap.db, claves);
        if (vistas != QStringList{claves.first()}) {
            ++malas;
            ejemplo = vistas.join(u' ');
        }
    }
    std::printf("malas %d %s\n", malas, qPrintable(ejemplo));
}

// A load holds one remission while several exports, each in its own
// process, look at once at the stored remissions and it: looking takes
// nothing, so no look ever names a remission nobody loads, and each names
// the one under load.
TEST_P(Cerrojos, MirarNoTomaNadaQueOtroMireVea)
{
    const QString cargada = QStringLiteral("050010000101009990");
    QStringList claves{cargada};
    for (int i = 1; i <= 30; ++i)
        claves << QStringLiteral("0500100002010%1").arg(i, 5, 10, QLatin1Char('0'));
    QProcess carga;
    ASSERT_TRUE(tomarEnOtroProceso(carga, base().parametros(), cargada));
    std::vector<std::unique_ptr<QProcess>> miradores;
    for (int m = 0; m < 4; ++m) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QLatin1String(kVariableMirador), (lineasDeConexion(base().parametros())
                                                          << claves.join(u',') << QStringLiteral("300"))
                                                             .join(u'\n'));
        p->setProcessEnvironment(entorno);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CerrojoMirador.*")});
        miradores.push_back(std::move(p));
    }
    for (auto &p : miradores) {
        ASSERT_TRUE(p->waitForFinished(240000));
        const QString salida = QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_TRUE(salida.contains(QStringLiteral("malas 0 \n"))) << salida.toStdString();
    }
    carga.closeWriteChannel();
    ASSERT_TRUE(carga.waitForFinished(60000));
}

NORVANE_EN_AMBOS_MOTORES(Cerrojos);

} // namespace
