#include "gl/ESContext.h"
#include "view/ZQDrawView.h"

#include <gtest/gtest.h>

TEST(GLRenderTest, TheViewDrawsThroughOpenGLHere)
{
    ASSERT_TRUE(ESContext::isOpenGLAvailable()) << "no OpenGL 3.3 core context on this X server";
    ZQDrawView view(QSize(40, 30));
    EXPECT_TRUE(view.usesOpenGL());
}
