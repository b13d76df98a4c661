#include "db/CerrojoRemision.h"

#include "BaseDePrueba.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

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
    auto mia = db().dialecto().cerrojoRemision(db(), QStringLiteral("05001000010100012a"));
    ASSERT_TRUE(mia->intentar());
    EXPECT_TRUE(mia->intentar());
    auto suya = otra.db->dialecto().cerrojoRemision(*otra.db, QStringLiteral(" 05001000010100012A"));
    EXPECT_FALSE(suya->intentar());
    EXPECT_TRUE(CerrojoRemision::ocupada(*otra.db, QStringLiteral("05001000010100012A")));
    EXPECT_FALSE(CerrojoRemision::ocupada(*otra.db, QStringLiteral("050010000101000124")));
    mia->liberar();
    EXPECT_TRUE(suya->intentar());
    EXPECT_TRUE(CerrojoRemision::ocupada(db(), QStringLiteral("05001000010100012A")));
    suya.reset();
    EXPECT_FALSE(CerrojoRemision::ocupada(db(), QStringLiteral("05001000010100012A")));
}

// The same key in another kind of lock is another lock: the invoices'
// turn never holds up, nor is held up by, a remission of that name, and
// it is one connection's at a time like any other.
TEST_P(Cerrojos, CadaEspacioConSusClaves)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const QString clave = QStringLiteral("FACTURAS");
    auto turno = db().dialecto().cerrojo(db(), clave, EspacioCerrojo::Facturas);
    ASSERT_TRUE(turno->intentar());
    EXPECT_FALSE(CerrojoRemision::ocupada(*otra.db, clave));
    auto remision = otra.db->dialecto().cerrojoRemision(*otra.db, clave);
    EXPECT_TRUE(remision->intentar());
    auto otroTurno = otra.db->dialecto().cerrojo(*otra.db, clave, EspacioCerrojo::Facturas);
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
    auto suya1 = otra.db->dialecto().cerrojoRemision(*otra.db, clave(7));
    auto suya2 = otra.db->dialecto().cerrojoRemision(*otra.db, clave(31) + QStringLiteral("a"));
    auto turno = otra.db->dialecto().cerrojo(*otra.db, clave(12), EspacioCerrojo::Facturas);
    auto vecina = BaseTemporal::crear(GetParam(), false);
    auto deVecina = vecina->db().dialecto().cerrojoRemision(vecina->db(), clave(9));
    ASSERT_TRUE(suya1->intentar() && suya2->intentar() && turno->intentar() && deVecina->intentar());
    for (const int n : {40, 400}) {
        SCOPED_TRACE(n);
        QStringList claves;
        for (int i = 0; i < n; ++i)
            claves << clave(i);
        claves[31] = QStringLiteral(" ") + clave(31) + QStringLiteral("A");
        const qint64 antes = db().sentenciasEjecutadas();
        EXPECT_EQ(CerrojoRemision::ocupadas(db(), claves), QStringList({clave(7), claves[31]}));
        EXPECT_LE(db().sentenciasEjecutadas() - antes, 1);
    }
    EXPECT_EQ(CerrojoRemision::ocupadas(db(), {}), QStringList());
    suya1->liberar();
    EXPECT_EQ(CerrojoRemision::ocupadas(db(), {clave(7), clave(31) + QStringLiteral("A")}),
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
    auto c = ap.db->dialecto().cerrojo(*ap.db, v[6], v[7] == QLatin1String("1") ? EspacioCerrojo::Facturas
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
    EXPECT_EQ(CerrojoRemision::algunaOcupada(db()), std::optional<bool>(false));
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
            mia = otra.db->dialecto().cerrojo(*otra.db, clave, c.espacio);
            ASSERT_TRUE(mia->intentar());
        }
        EXPECT_EQ(CerrojoRemision::algunaOcupada(db()), std::optional<bool>(c.ocupada));
        EXPECT_EQ(CerrojoRemision::tomadas(db()), std::optional<QStringList>(c.ocupada ? QStringList{clave}
                                                                                          : QStringList()));
        if (c.otroProceso) {
            hijo.closeWriteChannel();
            ASSERT_TRUE(hijo.waitForFinished(60000));
            ASSERT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardOutput().toStdString();
        }
        mia.reset();
        EXPECT_EQ(CerrojoRemision::algunaOcupada(db()), std::optional<bool>(false));
        EXPECT_EQ(CerrojoRemision::tomadas(db()), std::optional<QStringList>(QStringList()));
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
    auto primera = otra.db->dialecto().cerrojoRemision(*otra.db, QStringLiteral(" 05001000010100012a"));
    auto segunda = otra.db->dialecto().cerrojoRemision(*otra.db, larga);
    auto turno = otra.db->dialecto().cerrojo(*otra.db, tercera, EspacioCerrojo::Facturas);
    auto vecina = BaseTemporal::crear(GetParam(), false);
    auto deVecina = vecina->db().dialecto().cerrojoRemision(vecina->db(), tercera);
    ASSERT_TRUE(primera->intentar() && segunda->intentar() && turno->intentar() && deVecina->intentar());
    EXPECT_EQ(CerrojoRemision::tomadas(db()), std::optional<QStringList>({larga, corta}));
    // The first slot freed and taken again by a shorter key.
    primera->liberar();
    auto otraMas = otra.db->dialecto().cerrojoRemision(*otra.db, tercera);
    ASSERT_TRUE(otraMas->intentar());
    EXPECT_EQ(CerrojoRemision::tomadas(db()), std::optional<QStringList>({larga, tercera}));
    segunda.reset();
    otraMas.reset();
    EXPECT_EQ(CerrojoRemision::tomadas(db()), std::optional<QStringList>(QStringList()));
}

NORVANE_EN_AMBOS_MOTORES(Cerrojos);

} // namespace
