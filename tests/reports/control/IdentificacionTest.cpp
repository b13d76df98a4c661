#include "FixtureControl.h"
#include "reports/control/IdentificacionUsuarios.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::control;
using namespace norvane::prueba;

namespace {

class Identificacion : public PruebaControl
{
protected:
    QStringList filas(const QString &sql)
    {
        QStringList r;
        SqlQuery q(db(), sql);
        q.exec();
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.value(i).toString().trimmed();
            r << campos.join(u'|');
        }
        return r;
    }
    int contar(const char *tabla)
    {
        return escalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toInt();
    }
};

TEST_P(Identificacion, GruposDeLosUsuarios)
{
    identificar();
    // Linked: not contributor, beneficiary or subsidised (whatever the
    // state); one row per remission; level 9 and the RIPS place without survey.
    const qint64 dias500 = QDate(2000, 1, 1).daysTo(QDate::currentDate());
    EXPECT_EQ(filas(QStringLiteral("SELECT TIPO_DOC, NUM_DOC, MUNICIPIO, EDAD, NIVEL_SISBEN FROM RIPS_USUARIOS_VINCULADOS "
                                   "ORDER BY NUM_DOC, MUNICIPIO")),
              (QStringList{QStringLiteral("CC|500|05088|%1|2").arg(dias500), QStringLiteral("CC|600|05001|60|9"),
                           QStringLiteral("CC|600|05001|60|9"), QStringLiteral("TI|700|05002|10957|1"),
                           QStringLiteral("CC|800|05001|18262|9")}));
    // Members: subsidised 1 (active or not), contributor 2, beneficiary 3
    // with the contributor's entity and its own municipality.
    EXPECT_EQ(filas(QStringLiteral("SELECT NUM_DOC, USUARIO, EAS, MUNICIPIO FROM RIPS_USUARIOS_SGSS ORDER BY NUM_DOC")),
              (QStringList{QStringLiteral("100|2|EPS001|05001"), QStringLiteral("200|3|EPS001|05002"),
                           QStringLiteral("300|1|ARS001|05001"), QStringLiteral("400|1|ARS002|05001")}));
    // Invoices found among the stored ones, once per person and invoice
    // (F1 is stored twice); the others stay in the intermediate table.
    EXPECT_EQ(filas(QStringLiteral("SELECT NUM_DOC, NUM_FAC, IPS FROM RIPS_USUARIOS_FACTURAS ORDER BY NUM_DOC, NUM_FAC")),
              (QStringList{QStringLiteral("100|F1|%1").arg(kIps1), QStringLiteral("500|F1|%1").arg(kIps1),
                           QStringLiteral("600|F3|%1").arg(kIps2), QStringLiteral("700|F2|%1").arg(kIps1),
                           QStringLiteral("700|F3|%1").arg(kIps2), QStringLiteral("999|F1|%1").arg(kIps1)}));
    EXPECT_EQ(contar("RIPS_TEMP_FACTURAS"), 13);
    EXPECT_EQ(contar("RIPS_TEMP"), 7); // neither contributors nor beneficiaries
    // A rebuild gives the same, not twice as much.
    identificar();
    EXPECT_EQ(contar("RIPS_USUARIOS_VINCULADOS"), 5);
    EXPECT_EQ(contar("RIPS_USUARIOS_FACTURAS"), 6);
}

TEST_P(Identificacion, PreguntaAntesDeReconstruir)
{
    QStringList estados;
    const auto estado = [&](const QString &t) { estados << t; };
    // First use: nothing to reuse, no question.
    ASSERT_TRUE(GeneraUsuarios(db(), mensajes, QStringLiteral("Norvane RIPS"), estado));
    EXPECT_TRUE(mensajes.llamadas().isEmpty());
    EXPECT_EQ(estados, QStringList{QStringLiteral("Seleccionando Usuarios ...")});

    // No (the default) keeps every table as it stands.
    db().ejecutar(QStringLiteral("INSERT INTO RIPS_TEMP (TIPO_DOC, NUM_DOC) VALUES ('XX', 'marca')"));
    EXPECT_FALSE(GeneraUsuarios(db(), mensajes, QStringLiteral("Norvane RIPS"), estado));
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_TRUE(mensajes.llamadas()[0].pregunta);
    EXPECT_FALSE(mensajes.llamadas()[0].siPorDefecto);
    EXPECT_EQ(mensajes.llamadas()[0].texto, kPreguntaIdentificacion);
    EXPECT_EQ(contar("RIPS_TEMP"), 8);

    // Members alone are enough to ask; Yes rebuilds.
    db().ejecutar(QStringLiteral("DELETE FROM RIPS_USUARIOS_VINCULADOS"));
    mensajes.limpiar();
    mensajes.responder(true);
    EXPECT_TRUE(GeneraUsuarios(db(), mensajes, QStringLiteral("Norvane RIPS"), estado));
    EXPECT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(contar("RIPS_TEMP"), 7);
    EXPECT_EQ(contar("RIPS_USUARIOS_VINCULADOS"), 5);
}

TEST_P(Identificacion, UnaFallaDejaLaIdentificacionAnterior)
{
    identificar();
    db().ejecutar(QStringLiteral("DELETE FROM RIPS_USUARIOS_VINCULADOS WHERE NUM_DOC = '600'"));
    db().ejecutar(QStringLiteral("DROP TABLE Contributivo_Beneficiario"));
    QStringList estados;
    mensajes.responder(true);
    EXPECT_FALSE(GeneraUsuarios(db(), mensajes, QStringLiteral("Norvane RIPS"), [&](const QString &t) { estados << t; }));
    ASSERT_FALSE(estados.isEmpty());
    EXPECT_TRUE(estados.last().startsWith(QStringLiteral("Error Detectado:    "))) << estados.last().toStdString();
    ASSERT_EQ(mensajes.llamadas().size(), 2);
    EXPECT_EQ(mensajes.llamadas()[1].icono, InterfazMensajes::Icono::Critico);
    // Nothing half built: the tables are those of the run before.
    EXPECT_EQ(contar("RIPS_USUARIOS_VINCULADOS"), 3);
    EXPECT_EQ(contar("RIPS_USUARIOS_SGSS"), 4);
    EXPECT_EQ(contar("RIPS_USUARIOS_FACTURAS"), 6);
}

TEST_P(Identificacion, HallarNumeroRegistros)
{
    struct Caso
    {
        const char *tabla;
        bool esperado;
    };
    db().ejecutar(QStringLiteral("INSERT INTO RIPS_TEMP (TIPO_DOC, NUM_DOC) VALUES ('CC', '1')"));
    for (const Caso &c : {Caso{"RIPS_TEMP", true}, Caso{" RIPS_TEMP", true}, Caso{"RIPS_USUARIOS_SGSS", false},
                          Caso{"NO_EXISTE", false}, Caso{"RIPS_TEMP; DELETE FROM RIPS_TEMP", false}})
        EXPECT_EQ(HallarNumeroRegistros(db(), QString::fromLatin1(c.tabla)), c.esperado) << c.tabla;
    EXPECT_EQ(contar("RIPS_TEMP"), 1);
}

NORVANE_EN_AMBOS_MOTORES(Identificacion);

} // namespace
