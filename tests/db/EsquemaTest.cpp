#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// Table -> ordered column names, as the engine reports them.
QMap<QString, QStringList> estructura(Database &db)
{
    QMap<QString, QStringList> out;
    for (const QString &t : db.qsql().tables(QSql::Tables)) {
        if (t.startsWith(QLatin1String("sqlite_")))
            continue;
        const QSqlRecord r = db.qsql().record(t);
        QStringList cols;
        for (int i = 0; i < r.count(); ++i)
            cols << r.fieldName(i).toLower();
        out.insert(t.toLower(), cols);
    }
    return out;
}

} // namespace

TEST(Esquema, IgualEnSqliteYPostgres)
{
    if (!postgresDisponible()) {
        if (qEnvironmentVariableIsSet("NORVANE_REQUIRE_PG"))
            FAIL() << "El servidor PostgreSQL de pruebas no responde";
        GTEST_SKIP() << "Sin servidor PostgreSQL de pruebas";
    }
    auto sqlite = BaseTemporal::crear(MotorPrueba::SQLite, false);
    auto pg = BaseTemporal::crear(MotorPrueba::PostgreSQL, false);
    const auto a = estructura(sqlite->db());
    const auto b = estructura(pg->db());
    EXPECT_EQ(a.keys(), b.keys());
    for (auto it = a.begin(); it != a.end(); ++it)
        EXPECT_EQ(it.value(), b.value(it.key())) << it.key().toStdString();
    EXPECT_GT(a.size(), 1);
}

class EsquemaMotores : public PruebaBD
{
};

TEST_P(EsquemaMotores, MigracionesRepetidasNoHacenNada)
{
    const ResultadoMigracion r = ActualizarEsquema(db());
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.aplicadas.isEmpty());
    EXPECT_FALSE(r.baseNueva);
    EXPECT_EQ(migracionesAplicadas(db()).size(), migracionesDelSistema().size());
}

TEST_P(EsquemaMotores, MigracionFallidaDejaLaBaseComoEstaba)
{
    QList<Migracion> lista = migracionesDelSistema();
    lista << Migracion{QStringLiteral("9998_buena"), QStringLiteral("crea"), [](ContextoMigracion &ctx) {
                           ctx.crearTabla(Tabla(QStringLiteral("Prueba_Buena")).texto(QStringLiteral("A"), 5));
                       }};
    lista << Migracion{QStringLiteral("9999_mala"), QStringLiteral("falla a medias"), [](ContextoMigracion &ctx) {
                           ctx.crearTabla(Tabla(QStringLiteral("Prueba_Mala")).texto(QStringLiteral("A"), 5));
                           ctx.ejecutar(QStringLiteral("INSERT INTO NoExiste VALUES (1)"));
                       }};
    const ResultadoMigracion r = ActualizarEsquema(db(), lista);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QLatin1String("9999_mala"))) << r.error.toStdString();
    EXPECT_EQ(r.aplicadas, QStringList{QStringLiteral("9998_buena")});
    EXPECT_TRUE(db().existeTabla(QStringLiteral("Prueba_Buena")));
    EXPECT_FALSE(db().existeTabla(QStringLiteral("Prueba_Mala")));
    EXPECT_FALSE(migracionesAplicadas(db()).contains(QStringLiteral("9999_mala")));
}

TEST_P(EsquemaMotores, CodigosSinDistinguirMayusculas)
{
    db().ejecutar(QStringLiteral("INSERT INTO Usuario (Cod_Usuario, Nombre_Usuario) VALUES (?, ?)"),
                  {QStringLiteral("Oper1"), QStringLiteral("Operador Uno")});
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Nombre_Usuario FROM Usuario WHERE Cod_Usuario = ?"), {QStringLiteral("OPER1")}).toString(),
              QStringLiteral("Operador Uno"));
    EXPECT_THROW(db().ejecutar(QStringLiteral("INSERT INTO Usuario (Cod_Usuario) VALUES (?)"), {QStringLiteral("OPER1")}),
                 DbError);
}

TEST_P(EsquemaMotores, SemillasCompletas)
{
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Municipio")).toInt(), 1122);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Nombre_Municipio FROM Municipio WHERE Cod_Municipio = ?"), {QStringLiteral("11001")}).toString(),
              QStringLiteral("BOGOTÁ, D.C."));
}

NORVANE_EN_AMBOS_MOTORES(EsquemaMotores);
