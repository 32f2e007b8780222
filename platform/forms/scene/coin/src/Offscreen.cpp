#include "kavri/scene/coin/Offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>
#include <link.h>
#include <png.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace Kavri::Scene::Coin {

std::array<uint8_t, 4> Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

namespace {
// libpng reports errors by a long jump back here; nothing of ours lives in
// this frame.
bool WriteRows(png_structp png, png_infop info, FILE* out, const Image& image) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4);
    png_write_end(png, nullptr);
    return true;
}
}  // namespace

std::optional<std::string> SavePng(const std::filesystem::path& file, const Image& image) {
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return "cannot write " + file.string() + ": the picture is empty";
    const std::filesystem::path temporary = file.string() + ".part";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return "cannot write " + file.string() + ": " + std::generic_category().message(errno);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = png && info && WriteRows(png, info, out, image);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    const bool closed = std::fclose(out) == 0;
    std::error_code ec;
    if (!ok || !closed) {
        std::filesystem::remove(temporary, ec);
        return "cannot write " + file.string() + ": the PNG could not be written";
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return "cannot write " + file.string() + ": " + ec.message();
    }
    return std::nullopt;
}

namespace {
// EGL counts no references to a display: its contexts are counted here, and
// the last to go terminates it, which ends the threads the driver drew with
// (a display left initialised keeps them until the process ends).
std::mutex displayLock;
int displayUsers = 0;

void UseDisplay() {
    std::lock_guard lock(displayLock);
    ++displayUsers;
}

// Terminating the display unloads the driver, and what the driver keeps for
// the life of the process (its tables, caches) would then read as leaked:
// the driver stays loaded once the display has started.
int PinDriver(dl_phdr_info* info, size_t, void*) {
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    if (name.find("/dri/") != std::string_view::npos && name.ends_with("_dri.so"))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

void ReleaseDisplay(EGLDisplay display) {
    std::lock_guard lock(displayLock);
    if (--displayUsers > 0) return;
    eglTerminate(display);
    eglReleaseThread();
}
}  // namespace

struct OffscreenContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    bool usesDisplay = false;  // counted among the display's users (released when this goes)
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
    int width = 0;
    int height = 0;
    std::string description;
    ~Impl() {
        if (usesDisplay) ReleaseDisplay(display);
    }
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    [[noreturn]] static void Fail(const std::string& what) {
        throw std::runtime_error("no offscreen GL context: " + what + " (EGL error 0x" + [] {
            char code[16];
            std::snprintf(code, sizeof code, "%04x", static_cast<unsigned>(eglGetError()));
            return std::string(code);
        }() + "; install libegl-mesa0 and libgl1-mesa-dri)");
    }

    template <class F>
    static F Load(const char* name) {
        auto f = reinterpret_cast<F>(eglGetProcAddress(name));
        if (!f) Fail(std::string("the GL function ") + name + " is missing");
        return f;
    }
};

OffscreenContext::OffscreenContext() : impl_(std::make_unique<Impl>()) {
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const std::string clientExtensions = extensions ? extensions : "";
    if (clientExtensions.find("EGL_MESA_platform_surfaceless") == std::string::npos)
        Impl::Fail("EGL offers no surfaceless platform");
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) Impl::Fail("EGL cannot open a platform display");
    impl_->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (impl_->display != EGL_NO_DISPLAY) {
        UseDisplay();
        impl_->usesDisplay = true;
    }
    EGLint major = 0, minor = 0;
    if (impl_->display == EGL_NO_DISPLAY || !eglInitialize(impl_->display, &major, &minor))
        Impl::Fail("the surfaceless display does not start");
    dl_iterate_phdr(PinDriver, nullptr);
    if (!eglBindAPI(EGL_OPENGL_API)) Impl::Fail("EGL offers no desktop OpenGL");
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(impl_->display, configAttributes, &config, 1, &configs);
    impl_->context = eglCreateContext(impl_->display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (impl_->context == EGL_NO_CONTEXT) Impl::Fail("no OpenGL context can be made");
    if (!eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context))
        Impl::Fail("the context cannot be made current without a surface");
    impl_->genFramebuffers = Impl::Load<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    impl_->bindFramebuffer = Impl::Load<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    impl_->deleteFramebuffers = Impl::Load<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    impl_->genRenderbuffers = Impl::Load<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    impl_->bindRenderbuffer = Impl::Load<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    impl_->deleteRenderbuffers = Impl::Load<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
    impl_->renderbufferStorage = Impl::Load<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
    impl_->framebufferRenderbuffer = Impl::Load<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    impl_->checkFramebufferStatus = Impl::Load<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    impl_->description = "OpenGL " + text(GL_VERSION) + ", " + text(GL_RENDERER);
}

OffscreenContext::~OffscreenContext() {
    if (impl_->context != EGL_NO_CONTEXT) {
        eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context);
        if (impl_->framebuffer) impl_->deleteFramebuffers(1, &impl_->framebuffer);
        if (impl_->renderbuffers[0]) impl_->deleteRenderbuffers(2, impl_->renderbuffers);
        eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(impl_->display, impl_->context);
    }
}

void OffscreenContext::Bind(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a picture needs a size of at least one pixel");
    if (!eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context))
        Impl::Fail("the context cannot be made current");
    if (!impl_->framebuffer) {
        impl_->genFramebuffers(1, &impl_->framebuffer);
        impl_->genRenderbuffers(2, impl_->renderbuffers);
    }
    impl_->bindFramebuffer(GL_FRAMEBUFFER, impl_->framebuffer);
    if (width != impl_->width || height != impl_->height) {
        impl_->bindRenderbuffer(GL_RENDERBUFFER, impl_->renderbuffers[0]);
        impl_->renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        impl_->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl_->renderbuffers[0]);
        impl_->bindRenderbuffer(GL_RENDERBUFFER, impl_->renderbuffers[1]);
        impl_->renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        impl_->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, impl_->renderbuffers[1]);
        if (impl_->checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the offscreen framebuffer of " + std::to_string(width) + "x" + std::to_string(height) +
                                     " pixels cannot be made; try a smaller picture");
        impl_->width = width;
        impl_->height = height;
    }
    glViewport(0, 0, width, height);
}

Image OffscreenContext::Read() const {
    Image image;
    image.width = impl_->width;
    image.height = impl_->height;
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL counts rows from the bottom.
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < image.height / 2; ++y) {
        uint8_t* a = image.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = image.rgba.data() + static_cast<size_t>(image.height - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    return image;
}

const std::string& OffscreenContext::GetDescription() const { return impl_->description; }

}  // namespace Kavri::Scene::Coin
