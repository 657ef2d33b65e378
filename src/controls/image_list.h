#pragma once
#include <QImage>
#include <QObject>
#include <vector>

// A list of equally sized pictures, referenced by controls that draw them by index (the side
// menu's icons). Width and Height are the size every picture is drawn at, in logical pixels;
// a picture with a device pixel ratio above 1 keeps its extra detail on a high-density screen.
class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(int width = 16, int height = 16, QObject* owner = nullptr)
        : QObject(owner), Width(width), Height(height) {}
    int Count() const { return int(images.size()); }
    void Add(const QImage& img) { images.push_back(img); }

    int Width;
    int Height;
    std::vector<QImage> images;
};
