/*
 * Exercises the login from an empty database to a rejected second session. ServicioIngreso is
 * tried with good and bad credentials, and its result, message and attempt count are checked,
 * along with the Operador it fills on success. Two kinds of failure count are covered: one held by
 * the service object, which ends the program at three, and one kept in the database, which imposes
 * a growing wait across restarts. Users come from crearUsuario, except the first administrator,
 * who is created through the code under test.
 */
#include "app/Perfil.h"
#include "app/ServicioIngreso.h"
#include "common/Claves.h"
#include "db/AdministracionSesiones.h"
#include "db/DbError.h"

#include "BaseDePrueba.h"
#include "Operadores.h"

#include <gtest/gtest.h>

#include <QThread>

using namespace norvane;
using namespace norvane::prueba;

using R = ServicioIngreso::Resultado;

class Ingreso : public PruebaBD
{
protected:
    // The first test needs a Usuario table without rows; the others insert their own operators.
    bool conSemillas() const override { return false; }
};

TEST_P(Ingreso, BaseVaciaPideElPrimerAdministradorConTodosLosPermisos)
{
    ASSERT_FALSE(HayUsuarios(db()));
    // A profile already in the table keeps its category.
    conceder(db(), 3, QStringLiteral("3501000"), 2);

    // The code is typed in lower case on purpose: it is stored as ADMIN, and the login below with
    // "admin" still finds it.
    NuevoAdministrador a{QStringLiteral("admin"), QStringLiteral("Ana Pérez"), QStringLiteral("Clave1"),
                         QStringLiteral("Clave1"), QStringLiteral("11001")};
    ASSERT_TRUE(ValidarAdministrador(a).vacio());
    CrearPrimerAdministrador(db(), a);
    EXPECT_TRUE(HayUsuarios(db()));
    // The first call filled the table, so a second one must throw even with the same valid data.
    EXPECT_THROW(CrearPrimerAdministrador(db(), a), DbError) << "only while Usuario is empty";

    ServicioIngreso s(db());
    const auto r = s.intentar(QStringLiteral("admin"), QStringLiteral("Clave1"));
    ASSERT_EQ(r.resultado, R::Exito) << r.mensaje.texto.toStdString();
    EXPECT_EQ(r.operador.CodUsuarioActual, QStringLiteral("ADMIN"));
    EXPECT_EQ(r.operador.NombreUsuarioActual, QStringLiteral("Ana Pérez"));
    // Category 3 already has a grant in Perfil_acceso, so the new administrator gets 4 and does
    // not inherit or alter that profile.
    EXPECT_EQ(r.operador.CategoriaUsuarioActual, 4);
    EXPECT_EQ(r.operador.MunicipioUsuarioActual, QStringLiteral("11001"));

    const QList<Concesion> perfil = LeerPerfil(db(), r.operador.CategoriaUsuarioActual);
    // One grant for each process that has a menu, all at administrator level. Equal sizes show
    // that none was left out.
    EXPECT_EQ(perfil.size(), procesosConMenu().size());
    for (const Concesion &c : perfil)
        EXPECT_EQ(c.nivel, kNivelAdministrador);
    // The grant given to category 3 at the start is still its only one.
    EXPECT_EQ(LeerPerfil(db(), 3).size(), 1);
    // The password is kept only as a hash.
    EXPECT_TRUE(db().escalar(QStringLiteral("SELECT Passw_Usuario FROM Usuario"))
                    .toString()
                    .startsWith(QLatin1String("$argon2id$")));
}

TEST_P(Ingreso, EntradasDelPrimerAdministrador)
{
    struct Caso
    {
        NuevoAdministrador a;
        const char *foco;
    };
    const QString c = QStringLiteral("Clave1");
    // Each row fails at one field. "Clave1234" is confirmed correctly but has 9 characters where 8
    // are allowed, so the focus is the password and not its confirmation. The municipality must be
    // five digits: "1100" is too short and "11OO1" holds two letters O.
    const Caso casos[] = {
        {{QStringLiteral("  "), QStringLiteral("N"), c, c, QStringLiteral("11001")}, "txtUsuario"},
        {{QStringLiteral("ADMIN"), QStringLiteral(" "), c, c, QStringLiteral("11001")}, "txtNombre"},
        {{QStringLiteral("ADMIN"), QStringLiteral("N"), QStringLiteral("  "), QStringLiteral("  "),
          QStringLiteral("11001")},
         "txtClave"},
        {{QStringLiteral("ADMIN"), QStringLiteral("N"), c, QStringLiteral("Clave2"), QStringLiteral("11001")},
         "txtClaveConf"},
        {{QStringLiteral("ADMIN"), QStringLiteral("N"), QStringLiteral("Clave1234"), QStringLiteral("Clave1234"),
          QStringLiteral("11001")},
         "txtClave"},
        {{QStringLiteral("ADMIN"), QStringLiteral("N"), c, c, QStringLiteral("1100")}, "txtMunicipio"},
        {{QStringLiteral("ADMIN"), QStringLiteral("N"), c, c, QStringLiteral("11OO1")}, "txtMunicipio"},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(ValidarAdministrador(k.a).foco, QString::fromLatin1(k.foco));
}

TEST_P(Ingreso, TresIntentosFallidosDeCualquierClaseTerminan)
{
    crearUsuario(db(), QStringLiteral("OPER1"), QStringLiteral("Buena1"), 1);
    // The 1 after the name is the state of an inactive user.
    crearUsuario(db(), QStringLiteral("INACT"), QStringLiteral("Buena1"), 1, QStringLiteral("Inactivo"), 1);
    // This user is active (state 0) but has a municipality code of four digits, so the login fails
    // on the municipality and not on the state.
    crearUsuario(db(), QStringLiteral("SINMUN"), QStringLiteral("Buena1"), 1, QStringLiteral("Sin municipio"),
                 0, QStringLiteral("1100"));
    // One object serves the whole table because the count of failures lives in it; a new one for
    // each step would start again at 0.
    ServicioIngreso s(db());

    struct Paso
    {
        const char *usuario;
        const char *clave;
        R esperado;
        const char *mensaje;
        // The count expected after the step, carried over from the steps before it.
        int intentos;
    };
    // The order of the rows matters. The unknown user makes the count 1, the refusals that do not
    // count leave it there, "B" makes it 2 and "Buena" makes it 3, which turns the plain rejection
    // into the final one. An unknown user and a wrong password add to the same count. The text
    // "Contraseña" is treated as no password at all, even though its 10 characters would also be
    // too long.
    const Paso pasos[] = {
        {"NADIE", "Buena1", R::Rechazado, "Usuario No Existe en Norvane", 1},
        // Refusals that do not count.
        {"   ", "x", R::FaltaUsuario, "Digite el Login del Usuario", 1},
        {"OPER1", "Contraseña", R::FaltaClave, "Digite la Contraseña del Usuario", 1},
        {"OPER1", "    ", R::FaltaClave, "Digite la Contraseña del Usuario", 1},
        {"INACT", "Buena1", R::Inactivo, "Usuario Inactivo Para Norvane.\nAcceso Denegado", 1},
        {"INACT", "Buena1", R::Inactivo, "Usuario Inactivo Para Norvane.\nAcceso Denegado", 1},
        {"SINMUN", "Buena1", R::MunicipioInvalido, "El Municipio del Usuario No es Válido", 1},
        // Longer than a password may be: refused whole, never tried cut.
        {"OPER1", "Buena1Buena1", R::ClaveLarga,
         "La contraseña admite máximo 8 caracteres y la digitada tiene 12. Digite una de 8 caracteres o menos.", 1},
        // A prefix of the password is not the password.
        {"OPER1", "B", R::Rechazado, "Contraseña de Usuario Incorrecta", 2},
        {"OPER1", "Buena", R::Demasiados, "Demasiados Intentos Fallidos de Acceso.  Aplicación Finalizada",
         3},
    };
    for (const Paso &p : pasos) {
        const auto r = s.intentar(QString::fromUtf8(p.usuario), QString::fromUtf8(p.clave));
        EXPECT_EQ(r.resultado, p.esperado) << p.usuario << " " << p.clave;
        EXPECT_EQ(r.mensaje.texto, QString::fromUtf8(p.mensaje)) << p.usuario;
        EXPECT_EQ(s.IntentosIngreso(), p.intentos) << p.usuario;
    }
}

// Three wrong passwords in a row make the operator wait, also after a
// restart; the wait grows with each further failure and a good password
// clears the count.
TEST_P(Ingreso, LaEsperaTrasTresFallosSobreviveAlReinicio)
{
    crearUsuario(db(), QStringLiteral("OPER1"), QStringLiteral("Buena1"), 1);
    // The test's own clock. It moves only where the test advances it, so the limits of the wait
    // can be checked to the exact unit without sleeping.
    qint64 ahora = 1'000'000;
    // Each call makes a new service, as a restart would, so its own count starts at 0 and only
    // what the database keeps can make the operator wait. The clock is captured by reference so
    // that later changes to ahora reach the service.
    auto arrancar = [&] {
        auto s = std::make_unique<ServicioIngreso>(db());
        s->usarReloj([&ahora] { return ahora; });
        return s;
    };
    // The failures fall at 1,000,001, 1,000,002 and 1,000,003; the wait runs from the last one.
    for (int i = 0; i < 3; ++i) {
        ahora += 1;
        EXPECT_NE(arrancar()->intentar(QStringLiteral("OPER1"), QStringLiteral("Mala")).resultado, R::Exito);
    }
    const qint64 espera = ServicioIngreso::espera(3);
    EXPECT_GT(espera, 0);
    // A restart: the good password is not even tried while the wait lasts.
    ahora += espera - 1;
    // One unit before the wait ends, even the correct password is answered with Demasiados.
    EXPECT_EQ(arrancar()->intentar(QStringLiteral("OPER1"), QStringLiteral("Buena1")).resultado, R::Demasiados);
    ahora += 1;
    // Exactly at the end of the wait the password is tried again. This also shows that the refused
    // attempt just before did not prolong the wait. The fourth failure starts a new one.
    EXPECT_EQ(arrancar()->intentar(QStringLiteral("OPER1"), QStringLiteral("Mala")).resultado, R::Rechazado);
    // The fourth failure doubles the wait of the third.
    EXPECT_EQ(ServicioIngreso::espera(4), 2 * espera);
    ahora += 2 * espera - 1;
    EXPECT_EQ(arrancar()->intentar(QStringLiteral("OPER1"), QStringLiteral("Buena1")).resultado, R::Demasiados);
    ahora += 1;
    // At the exact end of the second wait the good password enters, and the rows that recorded the
    // failures are gone.
    EXPECT_EQ(arrancar()->intentar(QStringLiteral("OPER1"), QStringLiteral("Buena1")).resultado, R::Exito);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Intento_Ingreso")).toInt(), 0);
    // Doubling up to 100 failures would overflow a 64-bit number, so the wait has to stop at its
    // maximum.
    EXPECT_EQ(ServicioIngreso::espera(100), ServicioIngreso::kEsperaMaxima);
}

TEST_P(Ingreso, CodigoConBlancosSeBuscaRecortadoYSeGuardaComoSeDigito)
{
    crearUsuario(db(), QStringLiteral("OPER1"), QStringLiteral("Buena1"), 2, QStringLiteral("Luis"));
    ServicioIngreso s(db());
    // Blanks around the typed password do not matter either.
    const auto r = s.intentar(QStringLiteral(" oper1 "), QStringLiteral(" Buena1 "));
    ASSERT_EQ(r.resultado, R::Exito) << r.mensaje.texto.toStdString();
    // The code keeps its typed blanks, in capitals; codigo() gives the trimmed form that matches
    // the table.
    EXPECT_EQ(r.operador.CodUsuarioActual, QStringLiteral(" OPER1 "));
    EXPECT_EQ(r.operador.codigo(), QStringLiteral("OPER1"));
    EXPECT_EQ(r.operador.CategoriaUsuarioActual, 2);
    // A code holding an apostrophe is only a code that does not exist.
    EXPECT_EQ(s.intentar(QStringLiteral("X' OR '1'='1"), QStringLiteral("x")).resultado, R::Rechazado);
}

TEST_P(Ingreso, OperadorConSesionAbiertaEnOtroEquipoNoIngresa)
{
    // An engine that offers no query for open sessions cannot detect a second login, so there is
    // nothing to test on it.
    if (AdministracionSesiones::de(db()).consultaSesionesOperador().isEmpty())
        GTEST_SKIP() << "el motor no muestra las sesiones abiertas";
    crearUsuario(db(), QStringLiteral("OPER1"), QStringLiteral("Buena1"), 1);
    ServicioIngreso s(db());
    // Our own connection, tagged by an earlier login, does not count.
    ASSERT_EQ(s.intentar(QStringLiteral("OPER1"), QStringLiteral("Buena1")).resultado, R::Exito);
    // By now this connection carries the operator's tag; logging in again must not mistake it for
    // another machine.
    ASSERT_EQ(s.intentar(QStringLiteral("OPER1"), QStringLiteral("Buena1")).resultado, R::Exito);

    // A second connection with the same parameters plays the other machine. Tagging it with the
    // operator's code is what makes it count as that operator's session.
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db);
    otra.db->etiquetarSesion(QStringLiteral("OPER1"));
    // A wrong password learns nothing of the other session.
    EXPECT_EQ(s.intentar(QStringLiteral("OPER1"), QStringLiteral("Mala")).resultado, R::Rechazado);
    const auto r = s.intentar(QStringLiteral("OPER1"), QStringLiteral("Buena1"));
    EXPECT_EQ(r.resultado, R::SesionActiva);
    EXPECT_EQ(r.mensaje.titulo, QStringLiteral("Acceso Denegado"));
    // Only the beginning is compared, because the host that follows depends on where the test
    // runs.
    EXPECT_TRUE(r.mensaje.texto.startsWith(
        QStringLiteral("Usuario Con Sesión Activa: \n    Aplicación : OPER1\n    Host: ")));
    // Destroying the object closes the second connection.
    otra.db.reset();
    // The server lets the closed session go a moment later.
    R despues = R::SesionActiva;
    // Tries up to 50 times with a pause of 50 ms, so about two and a half seconds of pauses at
    // most. Any result other than SesionActiva ends the loop, and the check after it then demands
    // Exito.
    for (int i = 0; i < 50 && despues == R::SesionActiva; ++i) {
        despues = s.intentar(QStringLiteral("OPER1"), QStringLiteral("Buena1")).resultado;
        if (despues == R::SesionActiva)
            QThread::msleep(50);
    }
    EXPECT_EQ(despues, R::Exito);
}

NORVANE_EN_AMBOS_MOTORES(Ingreso);
