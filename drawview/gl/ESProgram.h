#pragma once

#include <QHash>
#include <QString>

#include <qopengl.h>

#include <memory>

// One compiled and linked GLSL program with its attribute and uniform locations cached, and the
// vertex array and buffer its draws load their vertices into. Needs a current GL context.
class ESProgram {
public:
    // Compiles and attaches both shaders and binds "fragColor" to colour 0; does not link.
    ESProgram(const QString& vertexShader, const QString& fragmentShader);
    ~ESProgram();
    ESProgram(const ESProgram&) = delete;
    ESProgram& operator=(const ESProgram&) = delete;

    // Locations are looked up by attributeIndex; naming an attribute records nothing.
    void addAttribute(const QString&) {}
    GLuint attributeIndex(const QString& name);
    GLuint uniformIndex(const QString& name);
    bool link();
    // Makes the program current and binds its vertex array and buffer.
    void use();
    void validate();
    bool initialized() const { return m_initialized; }
    GLuint programID() const { return m_program; }

    QString vertexShaderLog() const { return m_vertexLog; }
    QString fragmentShaderLog() const { return m_fragmentLog; }
    QString programLog() const;

private:
    bool compileShader(GLuint* shader, GLenum type, const QString& source, QString* log);

    GLuint m_program = 0;
    GLuint m_vertShader = 0;
    GLuint m_fragShader = 0;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    bool m_initialized = false;
    QString m_vertexLog;
    QString m_fragmentLog;
    QHash<QString, GLint> m_attributes;
    QHash<QString, GLint> m_uniforms;
};

// One entry of a render's program cache: the program and the two texts it was made from.
struct ESProgromObject {
    std::unique_ptr<ESProgram> program;
    QString vertexShaderString;
    QString fragmentShaderString;
    int blendType = 0;
    QString key;
};
