/*
 * Decides whether a typed login may enter, and creates the first operator of an empty
 * installation. An attempt stops at the first check that fails: input, Usuario row, inactive flag,
 * wait, password hash, open sessions, municipality, category. Failures are counted twice:
 * m_intentos counts them in this object, while Intento_Ingreso keeps them per operator in the
 * database. A DbError inside an attempt becomes a result, but the administrator functions let it
 * out. CrearPrimerAdministrador does not repeat the checks of ValidarAdministrador, so those
 * belong before it.
 */
#include "app/ServicioIngreso.h"

#include "app/Perfil.h"
#include "common/Claves.h"
#include "db/AdministracionSesiones.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"

namespace norvane {

namespace {

// An entry equal to this text counts as no password. It is compared before trimming and with case.
const QString kPlaceholderClave = QStringLiteral("Contraseña");

Mensaje seguridad(Icono icono, const QString &texto)
{
    return Mensaje{icono, kTituloSeguridad, texto};
}

// A value that does not convert to a date is shown as its raw text, so the message still tells
// something about the session.
QString textoFecha(const QVariant &v)
{
    const QDateTime dt = v.toDateTime();
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : v.toString();
}

} // namespace

// The default clock counts in seconds, the unit of Ultimo_Fallo and of the wait constants; a
// replacement must do the same. Only a reference to db is kept, so it must outlive this object.
ServicioIngreso::ServicioIngreso(const Database &db)
    : m_db(db), m_reloj([] { return QDateTime::currentSecsSinceEpoch(); })
{
}

// With 2 failures the wait is 0, with 3 it is 30 s, with 4 it is 60 s, with 9 it is 1920 s; 10
// would give 3840 s and is cut to 3600.
qint64 ServicioIngreso::espera(int fallidos)
{
    if (fallidos < kFallidosAntesDeEsperar)
        return 0;
    // The limit of 16 keeps the shift within the 64-bit value however high the stored count grows;
    // the cap is reached long before it.
    const int dobles = qMin(fallidos - kFallidosAntesDeEsperar, 16);
    return qMin(kEsperaInicial << dobles, kEsperaMaxima);
}

// An operator without a row has no failures pending. The wait ends exactly at its last second: 4
// failures with the last at 1000 block up to 1059 and allow a try at 1060.
bool ServicioIngreso::enEspera(const QString &codigo)
{
    SqlQuery q(m_db, QStringLiteral("SELECT Fallidos, Ultimo_Fallo FROM Intento_Ingreso WHERE Cod_Usuario = ?"),
               "intentos de ingreso");
    q.bind(codigo).exec();
    if (!q.next())
        return false;
    const int fallidos = q.value(0).toInt();
    const qint64 ultimo = q.value(1).toLongLong();
    return m_reloj() < ultimo + espera(fallidos);
}

// The count goes on from its stored value even when an earlier wait has run out; only the DELETE
// after a good password in intentar takes it back to nothing.
void ServicioIngreso::anotarFallo(const QString &codigo)
{
    Transaccion t(m_db, "intentos de ingreso");
    const qint64 ahora = m_reloj();
    SqlQuery u(m_db,
               QStringLiteral("UPDATE Intento_Ingreso SET Fallidos = Fallidos + 1, Ultimo_Fallo = ? WHERE Cod_Usuario = ?"),
               "intentos de ingreso");
    u.bind(ahora).bind(codigo).exec();
    // No row was updated, so this is the operator's first failure since the last good password and
    // the row starts at 1.
    if (u.filasAfectadas() == 0)
        m_db.ejecutar(QStringLiteral("INSERT INTO Intento_Ingreso (Cod_Usuario, Fallidos, Ultimo_Fallo) VALUES (?, 1, ?)"),
                      {codigo, ahora}, "intentos de ingreso");
    t.confirmar();
}

// Serves both the third failure counted in this object and a wait still running in the database.
// It counts nothing itself.
ServicioIngreso::Intento ServicioIngreso::demasiados()
{
    Intento r;
    r.resultado = Resultado::Demasiados;
    r.mensaje =
        seguridad(Icono::Critico, QStringLiteral("Demasiados Intentos Fallidos de Acceso.  Aplicación Finalizada"));
    return r;
}

// Counts first and compares afterwards: with two failures behind it, this one makes 3, and the
// caller's text gives way to the message of demasiados.
ServicioIngreso::Intento ServicioIngreso::fallido(const QString &texto)
{
    Intento r;
    ++m_intentos;
    if (m_intentos >= kLimiteIntentos)
        return demasiados();
    r.resultado = Resultado::Rechazado;
    r.mensaje = seguridad(Icono::Critico, texto);
    return r;
}

ServicioIngreso::Intento ServicioIngreso::intentar(const QString &usuarioTecleado, const QString &clave)
{
    Intento r;
    const QString usuario = usuarioTecleado.toUpper();
    // The queries use this trimmed, upper-case form, the same one CrearPrimerAdministrador stores.
    const QString codigo = usuario.trimmed();
    if (codigo.isEmpty()) {
        r.resultado = Resultado::FaltaUsuario;
        r.mensaje = seguridad(Icono::Informacion, QStringLiteral("Digite el Login del Usuario"));
        r.foco = QStringLiteral("txtUsuario");
        return r;
    }
    // Blanks around the password do not count: the stored hash is of the
    // trimmed password, as the password change writes it.
    const QString claveRecortada = clave.trimmed();
    if (claveRecortada.isEmpty() || clave == kPlaceholderClave) {
        r.resultado = Resultado::FaltaClave;
        r.mensaje = seguridad(Icono::Informacion, QStringLiteral("Digite la Contraseña del Usuario"));
        r.foco = QStringLiteral("txtClave");
        return r;
    }
    // The length is taken with the surrounding blanks, as ValidarAdministrador does, although only
    // the trimmed text is verified.
    if (clave.size() > kLargoMaximoClave) {
        r.resultado = Resultado::ClaveLarga;
        r.mensaje = seguridad(Icono::Advertencia, MensajeClaveLarga(QStringLiteral("La contraseña"), clave.size()));
        r.foco = QStringLiteral("txtClave");
        return r;
    }

    try {
        SqlQuery q(
            m_db,
            QStringLiteral(
                "SELECT Estado_Usuario, Nombre_Usuario, Categoria_Usuario, Passw_Usuario, "
                "Cod_Mun_Contratacion_Usuario, Institucion_Usuario FROM Usuario WHERE Cod_Usuario = ?"),
            "ingreso de operador");
        q.bind(codigo).exec();
        // An unknown code counts in m_intentos only; no row is written to Intento_Ingreso for it.
        if (!q.next())
            return fallido(QStringLiteral("Usuario No Existe en Norvane"));

        const QVariant estado = q.value(0);
        // NULL counts as active, like 0, the value the first administrator is stored with.
        if (!estado.isNull() && estado.toInt() != 0) {
            r.resultado = Resultado::Inactivo;
            r.mensaje =
                seguridad(Icono::Critico, QStringLiteral("Usuario Inactivo Para Norvane.\nAcceso Denegado"));
            return r;
        }
        Operador op;
        op.NombreUsuarioActual = q.value(1).toString();
        const QString categoria = q.value(2).toString().trimmed();
        const QString hash = q.value(3).toString();
        const QString municipio = q.value(4).toString();
        const QString institucion = q.value(5).toString();
        // The columns are copied out before q ends, and the statements that follow run on the same
        // m_db.
        q.terminar();

        // A restart does not reset the wait after failed logins; the
        // password is not even tried meanwhile.
        if (enEspera(codigo))
            return demasiados();
        // The stored count is written before the one in memory: if anotarFallo throws, the catch
        // below returns Error and m_intentos stays as it was.
        if (!VerificarClave(claveRecortada, hash)) {
            anotarFallo(codigo);
            return fallido(QStringLiteral("Contraseña de Usuario Incorrecta"));
        }
        // The stored failures are cleared as soon as the password matches, even if a later check
        // still refuses the login. m_intentos is left alone; reiniciar resets it.
        m_db.ejecutar(QStringLiteral("DELETE FROM Intento_Ingreso WHERE Cod_Usuario = ?"), {codigo},
                      "intentos de ingreso");

        // Checked once the password is known good, so that nobody learns
        // where an operator works by typing the operator's code.
        const QString sesiones = AdministracionSesiones::de(m_db).consultaSesionesOperador();
        // An empty statement means there is no session query to run, and the check is skipped.
        // Otherwise the first row found is enough to refuse.
        if (!sesiones.isEmpty()) {
            SqlQuery s(m_db, sesiones, "sesiones abiertas");
            s.bind(codigo).exec();
            if (s.next()) {
                r.resultado = Resultado::SesionActiva;
                r.mensaje = Mensaje{Icono::Informacion, QStringLiteral("Acceso Denegado"),
                                    QStringLiteral("Usuario Con Sesión Activa: \n    Aplicación : ") +
                                        s.value(0).toString() + QStringLiteral("\n    Host: ") +
                                        s.value(1).toString() + QStringLiteral("\n    Dirección Física: ") +
                                        s.value(2).toString() + QStringLiteral("\n    Tiempo de Session: ") +
                                        textoFecha(s.value(3))};
                return r;
            }
        }

        if (municipio.size() != 5) {
            r.resultado = Resultado::MunicipioInvalido;
            r.mensaje = Mensaje{Icono::Critico, QStringLiteral("Acceso"),
                                QStringLiteral("El Municipio del Usuario No es Válido")};
            return r;
        }
        bool ok = false;
        // An empty or NULL category also fails the conversion and ends as Error, not as category
        // 0.
        op.CategoriaUsuarioActual = categoria.toInt(&ok);
        if (!ok) {
            r.resultado = Resultado::Error;
            r.mensaje = seguridad(Icono::Critico,
                                  QStringLiteral("La categoría del usuario no es un número: ") + categoria);
            return r;
        }
        op.CodUsuarioActual = usuario;
        op.InstitucionUsuarioActual = institucion;
        op.MunicipioUsuarioActual = municipio;
        // Runs before the result is set to Exito, so a DbError here still ends the attempt as
        // Error, without an operator.
        m_db.etiquetarSesion(codigo);
        r.resultado = Resultado::Exito;
        r.operador = op;
        return r;
    } catch (const DbError &e) {
        r.resultado = Resultado::Error;
        r.mensaje = seguridad(Icono::Critico, e.mensaje());
        return r;
    }
}

bool HayUsuarios(const Database &db)
{
    return db.escalar(QStringLiteral("SELECT COUNT(*) FROM Usuario"), {}, "usuarios").toInt() > 0;
}

// Returns the first problem found together with the control to focus; a default ErrorEntrada means
// that every check passed.
ErrorEntrada ValidarAdministrador(const NuevoAdministrador &a)
{
    auto error = [](const char *texto, const char *foco) {
        return ErrorEntrada{
            Mensaje{Icono::Critico, QStringLiteral("Primer Administrador"), QString::fromUtf8(texto)},
            QString::fromLatin1(foco)};
    };
    if (a.codigo.trimmed().isEmpty())
        return error("Digite el código del administrador", "txtUsuario");
    if (a.codigo.trimmed().size() > 8)
        return error("El código del administrador tiene máximo 8 caracteres", "txtUsuario");
    if (a.nombre.trimmed().isEmpty())
        return error("Digite el nombre del administrador", "txtNombre");
    if (a.clave.trimmed().isEmpty())
        return error("Digite la contraseña del administrador", "txtClave");
    if (a.clave.size() > kLargoMaximoClave)
        return ErrorEntrada{Mensaje{Icono::Critico, QStringLiteral("Primer Administrador"),
                                    MensajeClaveLarga(QStringLiteral("La contraseña"), a.clave.size())},
                            QStringLiteral("txtClave")};
    // Compared without surrounding blanks because the hash is made from the trimmed password.
    if (a.clave.trimmed() != a.confirmacion.trimmed())
        return error("La confirmación de la contraseña no coincide", "txtClaveConf");
    const QString m = a.municipio.trimmed();
    // Starts from the length, so "0501" fails before the loop and "05A01" fails inside it.
    bool digitos = m.size() == 5;
    for (const QChar c : m)
        digitos = digitos && c.isDigit();
    if (!digitos)
        return error("El municipio del administrador debe tener 5 dígitos", "txtMunicipio");
    return {};
}

void CrearPrimerAdministrador(const Database &db, const NuevoAdministrador &a)
{
    // Hashed before the transaction starts, so a failure here has touched no table.
    const QString hash = CodificarClave(a.clave.trimmed());
    if (hash.isEmpty())
        throw DbError(QStringLiteral("primer administrador"),
                      QStringLiteral("No se pudo cifrar la contraseña"));

    Transaccion t(db, "primer administrador");
    // Asked inside the transaction that does the inserts, not only before the data was typed.
    if (HayUsuarios(db))
        throw DbError(QStringLiteral("primer administrador"),
                      QStringLiteral("Ya existen usuarios en Norvane"));

    // A category number that no profile uses yet.
    int categoria = 0;
    {
        // The inner block destroys the query before the inserts begin. The maximum is worked out
        // here because the values are read as text: "1", "3" and "X" give 3, since "X" converts to
        // 0, and the new category is 4. An empty table gives 1.
        SqlQuery q(db, QStringLiteral("SELECT DISTINCT Cod_Categoria FROM Perfil_acceso"), "categorías");
        q.exec();
        while (q.next())
            categoria = qMax(categoria, q.value(0).toString().trimmed().toInt());
    }
    ++categoria;
    const QString cat = QString::number(categoria);

    SqlQuery perfil(
        db,
        QStringLiteral(
            "INSERT INTO Perfil_acceso (Cod_Categoria, Cod_Proceso, Nivel_Acceso) VALUES (?, ?, ?)"),
        "perfil del administrador");
    // One statement is bound again for each process of the menu, so the administrator's grants
    // follow whatever procesosConMenu returns.
    for (const ProcesoMenu &p : procesosConMenu())
        perfil.bindTodos({cat, p.codigo, kNivelAdministrador}).exec();

    db.ejecutar(
        QStringLiteral("INSERT INTO Usuario (Cod_Usuario, Nombre_Usuario, Passw_Usuario, Categoria_Usuario, "
                       "Estado_Usuario, Cod_Mun_Contratacion_Usuario, Institucion_Usuario) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {a.codigo.trimmed().toUpper(), a.nombre.trimmed(), hash, cat, 0, a.municipio.trimmed(), QString()},
        "primer administrador");
    // The grants and the operator become permanent together; neither is of use without the other.
    t.confirmar();
}

} // namespace norvane
