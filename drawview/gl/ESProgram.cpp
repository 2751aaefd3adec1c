/*
 * Compiles two shaders, links them into a program and keeps the GL objects its draws need. The
 * constructor does not report failure to its caller: a shader that did not compile leaves its id
 * at 0, and link() then returns false. The order is construct, link, then look up locations and
 * use. A GL context must be current throughout, the destructor included.
 */
#include "gl/ESProgram.h"

#include "gl/ESGL.h"

#include <QDebug>

namespace {

QString infoLog(GLuint object, bool isProgram)
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    if (!gl || object == 0)
        return QString();
    GLint length = 0;
    if (isProgram)
        gl->glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        gl->glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the closing null character, so a length of 1 is an empty log.
    if (length <= 1)
        return QString();
    QByteArray text(length, '\0');
    if (isProgram)
        gl->glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        gl->glGetShaderInfoLog(object, length, nullptr, text.data());
    return QString::fromUtf8(text.constData());
}

}  // namespace

ESProgram::ESProgram(const QString& vertexShader, const QString& fragmentShader)
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    if (!gl)
        return;
    m_program = gl->glCreateProgram();
    if (!compileShader(&m_vertShader, GL_VERTEX_SHADER, vertexShader, &m_vertexLog))
        qWarning("Failed to compile vertex shader: %s", qPrintable(m_vertexLog));
    if (!compileShader(&m_fragShader, GL_FRAGMENT_SHADER, fragmentShader, &m_fragmentLog))
        qWarning("Failed to compile fragment shader: %s", qPrintable(m_fragmentLog));
    if (m_vertShader)
        gl->glAttachShader(m_program, m_vertShader);
    if (m_fragShader)
        gl->glAttachShader(m_program, m_fragShader);
    gl->glGenVertexArrays(1, &m_vertexArray);
    gl->glBindVertexArray(m_vertexArray);
    gl->glGenBuffers(1, &m_vertexBuffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Takes effect only at the next link, so it has to be set before link() runs.
    gl->glBindFragDataLocation(m_program, 0, "fragColor");
}

ESProgram::~ESProgram()
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    if (!gl)
        return;
    if (m_vertShader)
        gl->glDeleteShader(m_vertShader);
    if (m_fragShader)
        gl->glDeleteShader(m_fragShader);
    if (m_vertexBuffer)
        gl->glDeleteBuffers(1, &m_vertexBuffer);
    if (m_vertexArray)
        gl->glDeleteVertexArrays(1, &m_vertexArray);
    if (m_program)
        gl->glDeleteProgram(m_program);
}

// On failure the shader id ends as 0, which link() and the destructor test. Empty source returns
// early without writing a log.
bool ESProgram::compileShader(GLuint* shader, GLenum type, const QString& source, QString* log)
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    if (source.isEmpty())
        return false;
    const QByteArray text = source.toUtf8();
    const char* data = text.constData();
    *shader = gl->glCreateShader(type);
    gl->glShaderSource(*shader, 1, &data, nullptr);
    gl->glCompileShader(*shader);
    GLint status = 0;
    gl->glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    *log = infoLog(*shader, false);
    // The log has been fetched by now, because it is lost once the shader is deleted.
    if (status == 0) {
        gl->glDeleteShader(*shader);
        *shader = 0;
        return false;
    }
    return true;
}

GLuint ESProgram::attributeIndex(const QString& name)
{
    auto found = m_attributes.constFind(name);
    if (found != m_attributes.constEnd())
        return GLuint(found.value());
    const GLint location = esGL()->glGetAttribLocation(m_program, name.toLatin1().constData());
    m_attributes.insert(name, location);
    return GLuint(location);
}

// Call after a successful link, since whatever the first lookup returns is cached. A missing name
// is cached too, as -1; cast back to GLint by the caller it is -1 again, a location glUniform
// calls silently ignore.
GLuint ESProgram::uniformIndex(const QString& name)
{
    auto found = m_uniforms.constFind(name);
    if (found != m_uniforms.constEnd())
        return GLuint(found.value());
    const GLint location = esGL()->glGetUniformLocation(m_program, name.toLatin1().constData());
    m_uniforms.insert(name, location);
    return GLuint(location);
}

bool ESProgram::link()
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    if (!gl || !m_vertShader || !m_fragShader)
        return false;
    gl->glLinkProgram(m_program);
    GLint status = 0;
    gl->glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    ES_LOG_GL_ERRORS();
    if (status == 0) {
        qWarning("Failed to link program: %s", qPrintable(programLog()));
        return false;
    }
    // The shaders are still attached, so GL only marks them and frees them along with the program.
    // Clearing the ids stops the destructor deleting them twice and makes a second link() return
    // false.
    gl->glDeleteShader(m_vertShader);
    gl->glDeleteShader(m_fragShader);
    m_vertShader = m_fragShader = 0;
    m_initialized = true;
    return true;
}

void ESProgram::use()
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    gl->glUseProgram(m_program);
    gl->glBindVertexArray(m_vertexArray);
    // The vertex array does not record the GL_ARRAY_BUFFER binding, so the buffer is bound
    // separately.
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
}

// The outcome goes into the program's info log, which programLog() reads.
void ESProgram::validate()
{
    esGL()->glValidateProgram(m_program);
}

QString ESProgram::programLog() const
{
    return infoLog(m_program, true);
}
