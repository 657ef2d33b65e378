#pragma once
#include "app/pages/page.h"

class QCheckBox;
class QLineEdit;
class TImgButton;
class TLGraph;

// The Disk page: read, write and total load graphs and the speeds they are measured against.
class TDiskPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;
    void addSecondPoints(const SecondPoints& p) override;
    void addMinutePoints(const MinutePoints& p) override;
    void log_scale_diskClick();
    // "Test Disk Performance": drives the disk as hard as it can in the program's folder, so the
    // read and write peaks rise to what the drive achieves.
    void ImgButton3Click();

    QLineEdit* max_r = nullptr;
    QLineEdit* max_w = nullptr;
    QLineEdit* max_rw = nullptr;
    QCheckBox* log_scale_disk = nullptr;
    TLGraph* disk_read_graph = nullptr;
    TLGraph* disk_write_graph = nullptr;
    TLGraph* disk_rw_graph = nullptr; // one-minute points
    TImgButton* ImgButton3 = nullptr;

private:
    bool diskTestBusy_ = false;
};
