/*
 * Tests the WGL and OpenGL layer that draws into panel surfaces. A View holds a panel, its device
 * context and a rendering context that the test draws with directly, and SwapBuffers copies the
 * picture into the panel's pixel image, which the tests count and sample. The tests cover the
 * colour and row order of that copy, how two panels keep their pictures apart while the current
 * context is switched, which pixel format requests are accepted, which panel sizes can get a
 * context, and how stale or foreign handles are refused. They also check that a context is current
 * on one thread at a time and that live handle counts fall back once views are destroyed.
 */
#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "platform/gl/gl.h"
#include "platform/gl/testing.h"
#include "view_fixture.h"

namespace {

using gl::OpaqueColor;
using gl::PixelAt;
using gl_test::FillRect;
using gl_test::View;
using gl_test::WindowDescriptor;

// The alpha is 1 here, and the panel image must be exactly the 409 by 294 panel size.
TEST(GlContext, ClearAndSwapFillEveryPixelOfThePanel) {
    View view(409, 294);
    glClearColor(0.732f, 0.888f, 0.928f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_TRUE(SwapBuffers(view.dc));

    const ui::PixelImage& image = view.panel.Surface();
    ASSERT_EQ(image.width, 409);
    ASSERT_EQ(image.height, 294);
    EXPECT_EQ(gl::CountPixels(image, OpaqueColor(0.732f, 0.888f, 0.928f)), 409 * 294);

    // Whatever alpha the drawing leaves, the panel shows the colour opaque.
    const auto revision = view.panel.SurfaceRevision();
    glClearColor(0.2f, 0.4f, 0.6f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(SwapBuffers(view.dc));
    // Each successful swap raises the surface revision by one, which tells a new picture from the
    // old one.
    EXPECT_EQ(view.panel.SurfaceRevision(), revision + 1);
    EXPECT_EQ(gl::CountPixels(view.panel.Surface(), OpaqueColor(0.2f, 0.4f, 0.6f)), 409 * 294);
    // The whole sequence must leave no GL error behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlContext, WorldBottomIsTheSurfaceBottom) {
    View view(409, 294);
    // PixelProjection maps world units to pixels with the origin at the lower left, so FillRect(0,
    // 0, 20, 10) covers 20 columns and 10 rows, 200 pixels.
    view.PixelProjection();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    FillRect(0, 0, 20, 10);  // lower-left corner of the world
    glColor3f(0, 1, 0);
    // World x 399 to 409 and y 284 to 294 is the top-right 10 by 10 block, 100 pixels.
    FillRect(399, 284, 409, 294);  // upper-right
    ASSERT_TRUE(SwapBuffers(view.dc));

    const ui::PixelImage& image = view.panel.Surface();
    const gl::Rgba red = OpaqueColor(1, 0, 0), green = OpaqueColor(0, 1, 0), black = OpaqueColor(0, 0, 0);
    // Surface rows count from the top: the 10 bottom rows are 284 to 293.
    EXPECT_EQ(PixelAt(image, 0, 293), red);
    // Column 19 is the last red column; column 20 and row 283 lie just outside the red block.
    EXPECT_EQ(PixelAt(image, 19, 284), red);
    EXPECT_EQ(PixelAt(image, 0, 283), black);
    EXPECT_EQ(PixelAt(image, 20, 293), black);
    EXPECT_EQ(PixelAt(image, 0, 0), black);
    // World y 284 to 294 lands on surface rows 0 to 9.
    EXPECT_EQ(PixelAt(image, 408, 0), green);
    EXPECT_EQ(PixelAt(image, 399, 9), green);
    EXPECT_EQ(PixelAt(image, 408, 10), black);
    EXPECT_EQ(gl::CountPixels(image, red), 200);
    EXPECT_EQ(gl::CountPixels(image, green), 100);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlContext, TwoPanelsKeepTheirOwnPictures) {
    View frame(409, 294);
    View detail(779, 196);
    const float shades[] = {0.25f, 0.5f, 0.75f};
    // Each round redraws both panels in a new shade, so a picture left from the previous round or
    // from the other panel would break the counts.
    for (float shade : shades) {
        ASSERT_TRUE(wglMakeCurrent(frame.dc, frame.rc));
        // The projection is set again after each make-current, since matrix state belongs to the
        // context.
        frame.PixelProjection();
        glClearColor(shade, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1, 1, 1);
        FillRect(0, 0, 10, 10);
        glFlush();
        ASSERT_TRUE(SwapBuffers(frame.dc));

        ASSERT_TRUE(wglMakeCurrent(detail.dc, detail.rc));
        detail.PixelProjection();
        glClearColor(0, 0, shade, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFlush();
        ASSERT_TRUE(SwapBuffers(detail.dc));

        const ui::PixelImage& f = frame.panel.Surface();
        const ui::PixelImage& d = detail.panel.Surface();
        ASSERT_EQ(d.width, 779);
        ASSERT_EQ(d.height, 196);
        // The white 10 by 10 square takes 100 pixels from the shaded clear.
        EXPECT_EQ(gl::CountPixels(f, OpaqueColor(shade, 0, 0)), 409 * 294 - 100);
        EXPECT_EQ(gl::CountPixels(f, OpaqueColor(1, 1, 1)), 100);
        EXPECT_EQ(gl::CountPixels(d, OpaqueColor(0, 0, shade)), 779 * 196);
    }

    // Switching away in the middle of a picture keeps what was drawn so far.
    ASSERT_TRUE(wglMakeCurrent(frame.dc, frame.rc));
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(wglMakeCurrent(detail.dc, detail.rc));
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(wglMakeCurrent(frame.dc, frame.rc));
    glColor3f(0, 0, 1);
    // The square goes over the red clear made before the switch to detail, so the frame must show
    // red and blue and none of detail's green.
    FillRect(0, 0, 10, 10);
    ASSERT_TRUE(SwapBuffers(frame.dc));
    EXPECT_EQ(gl::CountPixels(frame.panel.Surface(), OpaqueColor(1, 0, 0)), 409 * 294 - 100);
    EXPECT_EQ(gl::CountPixels(frame.panel.Surface(), OpaqueColor(0, 0, 1)), 100);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_TRUE(wglMakeCurrent(detail.dc, detail.rc));
    // Detail's green clear, not swapped until now, appears only with detail's own swap.
    ASSERT_TRUE(SwapBuffers(detail.dc));
    EXPECT_EQ(gl::CountPixels(detail.panel.Surface(), OpaqueColor(0, 1, 0)), 779 * 196);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlContext, PixelFormatIsRefusedForWhatTheRendererLacks) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 40, 30);
    HDC dc = GetDC(&panel);
    ASSERT_NE(dc, nullptr);
    const PIXELFORMATDESCRIPTOR wanted = WindowDescriptor();
    // Both the descriptor from WindowDescriptor and the smaller one below resolve to format index
    // 1.
    EXPECT_EQ(ChoosePixelFormat(dc, &wanted), 1);

    PIXELFORMATDESCRIPTOR modest = wanted;
    modest.cColorBits = 24, modest.cDepthBits = 16, modest.cStencilBits = 8, modest.cAlphaBits = 8;
    EXPECT_EQ(ChoosePixelFormat(dc, &modest), 1);

    struct Case {
        const char* what;
        void (*change)(PIXELFORMATDESCRIPTOR&);
    };
    // Each case changes one field of the accepted descriptor to something the renderer lacks, and
    // must get 0.
    const Case refused[] = {
        {"size", [](PIXELFORMATDESCRIPTOR& p) { p.nSize = 36; }},
        {"version", [](PIXELFORMATDESCRIPTOR& p) { p.nVersion = 2; }},
        {"no OpenGL", [](PIXELFORMATDESCRIPTOR& p) { p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER; }},
        {"GDI drawing", [](PIXELFORMATDESCRIPTOR& p) { p.dwFlags |= 0x10; }},
        {"bitmap drawing", [](PIXELFORMATDESCRIPTOR& p) { p.dwFlags |= 0x08; }},
        {"stereo", [](PIXELFORMATDESCRIPTOR& p) { p.dwFlags |= 0x02; }},
        {"colour index", [](PIXELFORMATDESCRIPTOR& p) { p.iPixelType = 1; }},
        {"overlay plane", [](PIXELFORMATDESCRIPTOR& p) { p.iLayerType = 1; }},
        {"48 colour bits", [](PIXELFORMATDESCRIPTOR& p) { p.cColorBits = 48; }},
        {"16 red bits", [](PIXELFORMATDESCRIPTOR& p) { p.cRedBits = 16; }},
        {"32 depth bits", [](PIXELFORMATDESCRIPTOR& p) { p.cDepthBits = 32; }},
        {"16 stencil bits", [](PIXELFORMATDESCRIPTOR& p) { p.cStencilBits = 16; }},
        {"accumulation", [](PIXELFORMATDESCRIPTOR& p) { p.cAccumBits = 32; }},
        {"auxiliary buffers", [](PIXELFORMATDESCRIPTOR& p) { p.cAuxBuffers = 1; }},
    };
    for (const Case& c : refused) {
        // A fresh copy for each case keeps one refusal from hiding another.
        PIXELFORMATDESCRIPTOR pfd = wanted;
        c.change(pfd);
        EXPECT_EQ(ChoosePixelFormat(dc, &pfd), 0) << c.what;
    }
    // A null descriptor or a null device context also gets 0.
    EXPECT_EQ(ChoosePixelFormat(dc, nullptr), 0);
    EXPECT_EQ(ChoosePixelFormat(nullptr, &wanted), 0);

    // Indices 0 and 2 are refused, and no context can be created before a format is set.
    EXPECT_FALSE(SetPixelFormat(dc, 0, &wanted));
    EXPECT_FALSE(SetPixelFormat(dc, 2, &wanted));
    EXPECT_EQ(wglCreateContext(dc), nullptr) << "no format set yet";
    EXPECT_TRUE(SetPixelFormat(dc, 1, &wanted));
    // Once format 1 is set, setting it again succeeds even without a descriptor.
    EXPECT_TRUE(SetPixelFormat(dc, 1, nullptr));
    // The first release to its own panel returns 1; after that, the handle fails format calls.
    EXPECT_EQ(ReleaseDC(&panel, dc), 1);
    EXPECT_FALSE(SetPixelFormat(dc, 1, &wanted));
    EXPECT_EQ(ChoosePixelFormat(dc, &wanted), 0);
}

// The device context of a panel of that size, with its format set.
HDC FormattedDc(TPanel& panel, int width, int height) {
    panel.SetBounds(0, 0, width, height);
    HDC dc = GetDC(&panel);
    const PIXELFORMATDESCRIPTOR pfd = WindowDescriptor();
    // The format result is checked with EXPECT only, so the device context is returned either way.
    EXPECT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
    return dc;
}

TEST(GlContext, NoContextForAPanelWithoutClientAreaOrTooLarge) {
    // Zero or negative sides, and sides above 16384, get no context and no swap, and the surface
    // stays empty.
    const int sizes[][2] = {{0, 294}, {409, 0}, {0, 0}, {-5, 10}, {16385, 10}, {10, 20000}};
    for (const auto& size : sizes) {
        TPanel panel(nullptr);
        HDC dc = FormattedDc(panel, size[0], size[1]);
        EXPECT_EQ(wglCreateContext(dc), nullptr) << size[0] << " x " << size[1];
        EXPECT_FALSE(SwapBuffers(dc));
        EXPECT_TRUE(panel.Surface().Empty());
        ReleaseDC(&panel, dc);
    }
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_EQ(wglCreateContext(nullptr), nullptr);

    // The largest side itself still draws, across and down.
    for (const auto& size : {std::pair{16384, 2}, std::pair{2, 16384}}) {
        View view(size.first, size.second);
        ASSERT_NE(view.rc, nullptr) << size.first << " x " << size.second;
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(SwapBuffers(view.dc));
        // Either way round, 16384 by 2 is 32768 pixels.
        EXPECT_EQ(gl::CountPixels(view.panel.Surface(), OpaqueColor(0.2f, 0.4f, 0.6f)), 16384 * 2);
    }
}

TEST(GlContext, StaleHandlesAreRefused) {
    View a(40, 30);
    View b(50, 20);

    // A context belongs to its panel's device contexts; a second one of the same
    // panel serves as well.
    EXPECT_FALSE(wglMakeCurrent(b.dc, a.rc));
    EXPECT_FALSE(SwapBuffers(a.dc)) << "a failed make-current leaves none current";
    // A second device context of panel a needs format 1 set before it can take a's context.
    HDC again = GetDC(&a.panel);
    ASSERT_TRUE(SetPixelFormat(again, 1, nullptr));
    EXPECT_TRUE(wglMakeCurrent(again, a.rc));
    // Making the same pair current twice succeeds.
    EXPECT_TRUE(wglMakeCurrent(again, a.rc));
    EXPECT_TRUE(SwapBuffers(a.dc));
    EXPECT_FALSE(wglMakeCurrent(b.dc, a.rc)) << "the current context, with another panel's device context";
    EXPECT_FALSE(SwapBuffers(a.dc)) << "a failure leaves none current even when it was current before";
    EXPECT_TRUE(wglMakeCurrent(again, a.rc));
    EXPECT_FALSE(SwapBuffers(b.dc)) << "b's panel has no current context";
    // ReleaseDC returns 0 for the wrong panel or for a second release, and 1 only for the first
    // release to the panel that gave the handle.
    EXPECT_EQ(ReleaseDC(&b.panel, again), 0) << "taken from another panel";
    EXPECT_EQ(ReleaseDC(&a.panel, again), 1);
    EXPECT_EQ(ReleaseDC(&a.panel, again), 0);
    // The released handle can no longer carry a's context.
    EXPECT_FALSE(wglMakeCurrent(again, a.rc));

    // A deleted context cannot be made current or deleted again.
    TPanel panel(nullptr);
    HDC dc = FormattedDc(panel, 30, 20);
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(SwapBuffers(dc));
    // Deleting the context that is current succeeds.
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_FALSE(SwapBuffers(dc)) << "deleting the current context leaves none current";
    EXPECT_FALSE(wglMakeCurrent(dc, rc));
    EXPECT_FALSE(wglDeleteContext(rc));
    EXPECT_FALSE(wglDeleteContext(nullptr));
    EXPECT_FALSE(wglMakeCurrent(dc, reinterpret_cast<HGLRC>(dc))) << "a device context is no rendering context";

    // With no context current, OpenGL calls do nothing and the panel keeps its picture.
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    EXPECT_FALSE(SwapBuffers(dc));
    // The panel still shows the 600 green pixels of the last swap.
    EXPECT_EQ(gl::CountPixels(panel.Surface(), OpaqueColor(0, 1, 0)), 30 * 20);
    ReleaseDC(&panel, dc);
}

TEST(GlContext, AContextIsCurrentOnOneThreadAtATime) {
    View view(40, 30);
    bool made_current = true, deleted = true, own = false;
    // While view.rc is current on the main thread, the other thread can neither take it nor delete
    // it.
    std::thread other([&] {
        made_current = wglMakeCurrent(view.dc, view.rc);
        deleted = wglDeleteContext(view.rc);
        // The other thread's own context works beside it.
        TPanel panel(nullptr);
        HDC dc = FormattedDc(panel, 20, 10);
        HGLRC rc = wglCreateContext(dc);
        own = wglMakeCurrent(dc, rc) && SwapBuffers(dc) && wglDeleteContext(rc);
        ReleaseDC(&panel, dc);
    });
    // Joining orders the thread's writes to the flags before the checks read them.
    other.join();
    EXPECT_FALSE(made_current);
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(own);
    // The failed attempts from the other thread left the main thread's current context in place.
    EXPECT_TRUE(SwapBuffers(view.dc)) << "still current here";
}

TEST(GlContext, RecreatingContextsGivesEveryHandleBack) {
    const int dcs = gl::LiveDeviceContexts();
    const int rcs = gl::LiveRenderingContexts();
    // Each round must show exactly two more live handles of each kind, and leaving the loop body
    // must give them back.
    for (int i = 0; i < 25; ++i) {
        View frame(409, 294);
        View detail(779, 196);
        glClearColor(0.1f * (i % 10), 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Detail was made last, so it holds the current context and its swap succeeds.
        ASSERT_TRUE(SwapBuffers(detail.dc));
        EXPECT_EQ(gl::LiveDeviceContexts(), dcs + 2);
        EXPECT_EQ(gl::LiveRenderingContexts(), rcs + 2);
    }
    EXPECT_EQ(gl::LiveDeviceContexts(), dcs);
    EXPECT_EQ(gl::LiveRenderingContexts(), rcs);
}

}  // namespace
